// A GPU (or software renderer) image made by the graphics backend; shared by the caches that made it.
// Textures are made through std::make_shared, so a frame recorder can hold on to one it was asked to draw.
#pragma once

#include <memory>

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    virtual ~Texture() = default;
    virtual int Width() const = 0;   // pixels
    virtual int Height() const = 0;
};

}  // namespace engine
