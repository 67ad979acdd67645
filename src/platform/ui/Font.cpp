#include "platform/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace bumpfall {
namespace {

const char* const kPrimary[] = {
    "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
};
const char* const kFallback[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

// Next code point of UTF-8 text at i; invalid bytes read as U+FFFD, one byte each.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

struct Segment {
    std::string text;
    Rgba8 color;
    bool fallback = false;
    int width = 0;
};

struct Line {
    std::vector<Segment> segments;
    int width = 0;
};

}  // namespace

struct FontLibrary::Impl {
    bool ttfReady = false;
    struct Entry {
        TTF_Font* font = nullptr;
        bool owned = false;  // false for an alias of the fallback face
    };
    std::map<std::tuple<int, bool, int, int>, Entry> fonts;  // face, fallback, size, outline

    ~Impl() {
        for (auto& [key, entry] : fonts) {
            if (entry.owned) {
                TTF_CloseFont(entry.font);
            }
        }
        if (ttfReady) {
            TTF_Quit();
        }
    }

    TTF_Font* Get(FontFace face, bool fallback, int size, int outline) {
        const auto key = std::make_tuple(static_cast<int>(face), fallback, size, outline);
        auto it = fonts.find(key);
        if (it != fonts.end()) {
            return it->second.font;
        }
        const char* path = (fallback ? kFallback : kPrimary)[face == FontFace::Bold ? 1 : 0];
        TTF_Font* font = ttfReady ? TTF_OpenFont(path, size) : nullptr;
        if (!font && ttfReady && !fallback) {
            font = Get(face, true, size, outline);  // no display face installed: the fallback serves alone
            fonts[key] = {font, false};
            return font;
        }
        if (font) {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            TTF_SetFontOutline(font, outline);
        }
        fonts[key] = {font, font != nullptr};
        return font;
    }

    int Width(TTF_Font* font, const std::string& text) {
        int w = 0;
        int h = 0;
        if (font && !text.empty() && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) {
            return w;
        }
        return 0;
    }

    // Lines of segments, each in one colour and one face, broken at newlines and, past wrapWidth, at spaces.
    std::vector<Line> Layout(const std::vector<TextRun>& runs, const TextStyle& style) {
        TTF_Font* primary = Get(style.face, false, style.pixelSize, 0);
        TTF_Font* fallback = Get(style.face, true, style.pixelSize, 0);
        std::vector<Line> lines(1);
        // Words (with their trailing space) are the unit of wrapping; each word is split by face.
        struct Word {
            std::vector<Segment> parts;
            int width = 0;
            bool newline = false;
        };
        std::vector<Word> words;
        Word word;
        const auto flushWord = [&] {
            if (!word.parts.empty() || word.newline) {
                words.push_back(std::move(word));
            }
            word = Word{};
        };
        for (const TextRun& run : runs) {
            std::size_t i = 0;
            while (i < run.text.size()) {
                const std::size_t start = i;
                const std::uint32_t cp = NextCodePoint(run.text, i);
                if (cp == '\n') {
                    flushWord();
                    word.newline = true;
                    flushWord();
                    continue;
                }
                const bool useFallback = primary && primary != fallback && fallback &&
                                         !TTF_GlyphIsProvided32(primary, cp) &&
                                         TTF_GlyphIsProvided32(fallback, cp);
                if (word.parts.empty() || word.parts.back().fallback != useFallback ||
                    !(word.parts.back().color == run.color)) {
                    word.parts.push_back({{}, run.color, useFallback, 0});
                }
                word.parts.back().text.append(run.text, start, i - start);
                if (cp == ' ') {
                    flushWord();
                }
            }
        }
        flushWord();
        for (Word& w : words) {
            if (w.newline) {
                lines.emplace_back();
                continue;
            }
            for (Segment& s : w.parts) {
                s.width = Width(s.fallback ? fallback : primary, s.text);
                w.width += s.width;
            }
            Line& line = lines.back();
            if (style.wrapWidth > 0 && line.width > 0 && line.width + w.width > style.wrapWidth) {
                lines.emplace_back();
            }
            for (Segment& s : w.parts) {
                lines.back().segments.push_back(std::move(s));
            }
            lines.back().width += w.width;
        }
        return lines;
    }

    int LineHeight(const TextStyle& style) {
        TTF_Font* primary = Get(style.face, false, style.pixelSize, 0);
        return primary ? static_cast<int>(std::lround(TTF_FontLineSkip(primary) * style.lineSpacing)) : 0;
    }
};

FontLibrary::FontLibrary() : impl(std::make_unique<Impl>()) {
    impl->ttfReady = TTF_Init() == 0;
}

FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

bool FontLibrary::Available() const {
    return impl->Get(FontFace::Bold, false, 16, 0) != nullptr;
}

TextSize FontLibrary::Measure(const std::vector<TextRun>& runs, const TextStyle& style) {
    if (!Available() || style.pixelSize <= 0) {
        return {};
    }
    const std::vector<Line> lines = impl->Layout(runs, style);
    int width = 0;
    for (const Line& l : lines) {
        width = std::max(width, l.width);
    }
    const bool empty = lines.size() == 1 && lines[0].segments.empty();
    return {empty ? 0 : width + 2 * style.outlineWidth,
            empty ? 0 : impl->LineHeight(style) * static_cast<int>(lines.size()) + 2 * style.outlineWidth};
}

namespace {

// Draws an SDL_ttf surface over the image at (x, y), blending by alpha.
void Composite(TextImage& image, SDL_Surface* glyphs, int x, int y) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    if (!s) {
        return;
    }
    for (int row = 0; row < s->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= image.height) {
            continue;
        }
        const auto* src = static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch;
        for (int col = 0; col < s->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= image.width) {
                continue;
            }
            const std::uint8_t* p = src + col * 4;
            std::uint8_t* d = &image.pixels[static_cast<std::size_t>((ty * image.width + tx) * 4)];
            const float sa = p[3] / 255.0f;
            const float da = d[3] / 255.0f;
            const float oa = sa + da * (1 - sa);
            if (oa <= 0) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                d[c] = static_cast<std::uint8_t>(std::lround((p[c] * sa + d[c] * da * (1 - sa)) / oa));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
    SDL_FreeSurface(s);
}

}  // namespace

TextImage FontLibrary::Render(const std::vector<TextRun>& runs, const TextStyle& style) {
    TextImage image;
    const TextSize size = Measure(runs, style);
    if (size.width <= 0 || size.height <= 0) {
        return image;
    }
    image.width = size.width;
    image.height = size.height;
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height * 4), 0);
    const std::vector<Line> lines = impl->Layout(runs, style);
    const int lineHeight = impl->LineHeight(style);
    const int column = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int o = style.outlineWidth;
    TTF_Font* primary = impl->Get(style.face, false, style.pixelSize, 0);
    const int baseAscent = TTF_FontAscent(primary);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int x = o + (column == 0   ? 0
                     : column == 1 ? (size.width - 2 * o - line.width) / 2
                                   : size.width - 2 * o - line.width);
        const int top = o + static_cast<int>(li) * lineHeight;
        for (const Segment& s : line.segments) {
            TTF_Font* font = impl->Get(style.face, s.fallback, style.pixelSize, 0);
            const int y = top + baseAscent - TTF_FontAscent(font);
            if (o > 0) {
                TTF_Font* outlined = impl->Get(style.face, s.fallback, style.pixelSize, o);
                const SDL_Color oc{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b,
                                   static_cast<Uint8>(style.outlineColor.a * s.color.a / 255)};
                if (SDL_Surface* outline =
                        outlined ? TTF_RenderUTF8_Blended(outlined, s.text.c_str(), oc) : nullptr) {
                    Composite(image, outline, x - o, y - o);
                    SDL_FreeSurface(outline);
                }
            }
            const SDL_Color c{s.color.r, s.color.g, s.color.b, s.color.a};
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, s.text.c_str(), c)) {
                Composite(image, glyphs, x, y);
                SDL_FreeSurface(glyphs);
            }
            x += s.width;
        }
    }
    return image;
}

}  // namespace bumpfall
