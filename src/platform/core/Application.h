#pragma once

namespace bumpfall {

// Facts about how the program runs.
class Application {
public:
    Application() = delete;

    // Running inside the development environment (`bumpfall --dev`) rather than on a device.
    static bool isEditor();
    static void SetEditor(bool value);
};

}  // namespace bumpfall
