#pragma once

namespace bumpfall {

// What covers the game while a rewarded request is under way; the ads manager shows and closes it
// without knowing the screen behind it.
class AdWaitCover {
public:
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual bool IsShowing() const = 0;

protected:
    ~AdWaitCover() = default;
};

}  // namespace bumpfall
