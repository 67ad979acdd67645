#pragma once

namespace bumpfall {

class UIGuide;

// The tutorial overlay on its own canvas, hidden, with its first instruction showing.
UIGuide* BuildGuideScreen();

}  // namespace bumpfall
