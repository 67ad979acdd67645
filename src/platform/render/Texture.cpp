/*
 * Holds RGBA pixels on the CPU and uploads them lazily: creating or updating a texture makes no GL
 * call, and Bind sends the pixels when they changed or the context did. Pixels may also come from
 * a worker, whose result Settle collects the first time someone needs it. The CPU copy is kept
 * after an upload, so a new context can be filled again.
 */
#include "platform/render/Texture.h"

#include <utility>

#include "platform/render/GlApi.h"

namespace bumpfall {
namespace {

// Four bytes per pixel, so 2 x 2 needs exactly 16. Widening before multiplying avoids int
// overflow.
bool Fits(int width, int height, const std::vector<std::uint8_t>& pixels) {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

std::shared_ptr<Texture> Texture::Create(TextureDef def) {
    if (!Fits(def.width, def.height, def.pixels)) {
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(std::move(def)));
}

std::shared_ptr<Texture> Texture::CreateInBackground(TextureDef def,
                                                     std::function<std::vector<std::uint8_t>()> make) {
    if (def.width <= 0 || def.height <= 0 || !make) {
        return nullptr;
    }
    def.pixels.clear();
    std::shared_ptr<Texture> texture(new Texture(std::move(def)));
    // make runs on another thread, where this thread's GL context is not current, so it must only
    // compute pixels.
    texture->pending = std::async(std::launch::async, std::move(make));
    return texture;
}

void Texture::Settle() const {
    if (!pending.valid()) {
        return;
    }
    // Blocks until the worker is done. get() also empties the future, so later calls return early.
    def.pixels = pending.get();
    if (!Fits(def.width, def.height, def.pixels)) {
        // A result of the wrong size becomes transparent black, as the upload reads width * height
        // * 4 bytes.
        def.pixels.assign(static_cast<size_t>(def.width) * static_cast<size_t>(def.height) * 4, 0);
    }
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    Settle();
    return def.pixels;
}

Texture::~Texture() {
    // Handles are numbers local to a context; in another one the same number could name a
    // different texture.
    if (handle != 0 && uploadedContext == gl::ContextId()) {
        gl::Get().DeleteTextures(1, &handle);
    }
}

bool Texture::Update(int width, int height, std::vector<std::uint8_t> pixels) {
    if (!Fits(width, height, pixels)) {
        return false;
    }
    def.width = width;
    def.height = height;
    if (pending.valid()) {
        pending.wait();  // its pixels are replaced; the worker must not outlive its texture
        pending = {};
    }
    def.pixels = std::move(pixels);
    dirty = true;
    return true;
}

void Texture::Bind(int unit) {
    const gl::Api& g = gl::Get();
    if (uploadedContext != gl::ContextId()) {
        // The old handle means nothing in the new context, so it is dropped without a delete and
        // the pixels are sent again.
        handle = 0;
        uploadedContext = gl::ContextId();
        dirty = true;
    }
    g.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    if (handle == 0) {
        g.GenTextures(1, &handle);
    }
    g.BindTexture(GL_TEXTURE_2D, handle);
    if (!dirty) {
        return;
    }
    Settle();
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, def.width, def.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 def.pixels.data());
    GLint wrap = def.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (def.mipmaps) {
        g.GenerateMipmap(GL_TEXTURE_2D);
        // Nearest mip level: nearly as smooth as blending two levels, and cheaper in software.
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    dirty = false;
}

}  // namespace bumpfall
