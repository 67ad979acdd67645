#include "content/ui/EndGameScreen.h"

#include "app/ui/AnimatedButton.h"
#include "content/ui/UiKit.h"
#include "match/UIEndGame.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bumpfall {

UIEndGame* BuildEndGameScreen() {
    GameObject* canvas = UiKit::CreateCanvas("EndGameCanvas", 20);
    GameObject* root = UiKit::CreateElement(canvas, "UIEndGame", {0.5f, 0.5f}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    root->AddComponent<Image>()->color = UiKit::kDim;
    root->AddComponent<Animator>()->controller = UiKit::PopController();

    GameObject* panel = &UiKit::CreatePanel(root, "Panel", {0.5f, 0.52f}, {820, 900})->gameObject();
    Text* place = UiKit::CreateLabel(panel, "Top", "#1", 150, UiKit::kPrimary);
    place->outlineWidth = 6;
    place->outlineColor = Color::white;
    place->GetComponent<RectTransform>()->Place({0.5f, 1}, {760, 220}, {0, -170});

    Image* killCard =
        UiKit::CreatePanel(panel, "KillCard", {0.5f, 0.5f}, {560, 200}, {0.95f, 0.92f, 0.98f, 1}, 40);
    killCard->shadowColor = Color::clear;
    Text* caption = UiKit::CreateLabel(&killCard->gameObject(), "Caption", "KNOCK-OUTS", 48);
    caption->GetComponent<RectTransform>()->Place({0.5f, 1}, {520, 80}, {0, -50});
    Text* kills = UiKit::CreateLabel(&killCard->gameObject(), "Kill", "0", 90, UiKit::kSecondary);
    kills->GetComponent<RectTransform>()->Place({0.5f, 0}, {520, 110}, {0, 65});

    AnimatedButton* next =
        UiKit::CreateButton(panel, "BtnNextGame", "CONTINUE", {0.5f, 0.14f}, {560, 150}, UiKit::kPositive);

    root->SetActive(false);
    UIEndGame* endGame = root->AddComponent<UIEndGame>();
    endGame->txtTop = place;
    endGame->txtKill = kills;
    endGame->btnNextGame = next;
    return endGame;
}

}  // namespace bumpfall
