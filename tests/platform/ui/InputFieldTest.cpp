/*
 * Feeds injected text and key presses to an input field and checks the text it keeps and the edits
 * it reports. FieldScene builds the field with its label and gives it focus by a tap in the middle
 * of the screen. Type sends text through the shared input and steps a frame so that the field
 * takes it in, and each finished edit lands in the ended list.
 */
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

namespace bumpfall {
namespace {

using testing_ui::UiTestScene;

struct FieldScene : UiTestScene {
    FieldScene() {
        GameObject* go = Panel("Name", {0.5f, 0.5f}, {600, 120});
        GameObject* label = Panel("Text", {0.5f, 0.5f}, {600, 120}, go);
        field = go->AddComponent<InputField>();
        field->textComponent = label->AddComponent<Text>();
        field->characterLimit = 5;
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        Frames(1);
        Tap({270, 480});
    }
    // The engine, destroyed after this, ends the edit: nobody listens by then.
    ~FieldScene() { field->onEndEdit.RemoveAllListeners(); }
    void Type(const std::string& text) {
        Input::Instance().InjectText(text);
        Frames(1);
    }
    InputField* field;
    std::vector<std::string> ended;
};

TEST(InputFieldTest, TypingStopsAtTheLimitCountedInCodePoints) {
    FieldScene scene;
    ASSERT_TRUE(scene.field->isFocused());
    scene.Type("Ž");
    scene.Type("ora🐱xyz");
    EXPECT_EQ(scene.field->text(), "Žora🐱");  // five code points, eight bytes
    // One Backspace removes the whole four-byte emoji, not its last byte.
    Input::Instance().InjectKey(Key::Backspace, true);
    scene.Frames(1);
    EXPECT_EQ(scene.field->text(), "Žora");
    scene.field->SetText("<color=#FF0000>Bob</color>");
    // Text set from code obeys the limit of five as well, and the tag is kept as plain characters.
    EXPECT_EQ(scene.field->text(), "<colo");
    EXPECT_FALSE(scene.field->textComponent->richText);
}

TEST(InputFieldTest, FilterDropsOrReplacesCharactersAndReturnEndsTheEdit) {
    FieldScene scene;
    scene.field->onValidateInput = [](const std::string&, char32_t c) -> char32_t {
        // Returning 0 drops the character, so "a <b" becomes "a_b".
        return c == ' ' ? U'_' : (c == '<' ? 0 : c);
    };
    scene.Type("a <b");
    EXPECT_EQ(scene.field->text(), "a_b");
    Input::Instance().InjectKey(Key::Return, true);
    scene.Frames(1);
    EXPECT_FALSE(scene.field->isFocused());
    EXPECT_EQ(scene.ended, std::vector<std::string>{"a_b"});
    scene.Type("zz");
    EXPECT_EQ(scene.field->text(), "a_b");  // not focused: typing goes nowhere
}

TEST(InputFieldTest, APressElsewhereEndsTheEdit) {
    FieldScene scene;
    // The field covers 300 by 60 pixels around the centre, so this point is well outside it.
    scene.Tap({10, 10});
    EXPECT_FALSE(scene.field->isFocused());
    EXPECT_EQ(scene.ended.size(), 1u);
}

}  // namespace
}  // namespace bumpfall
