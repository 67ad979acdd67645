#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace bumpfall {

class GameObject;
class Transform;

// How a face is drawn on the face texture. The item catalogue's faces are variations of these.
struct FaceDef {
    enum class Eyes { Round, Happy, Sleepy, Star };
    enum class Mouth { Cat, Smile, Open };
    Eyes eyes = Eyes::Round;
    Mouth mouth = Mouth::Cat;
    Color eyeColor{0.13f, 0.1f, 0.16f, 1};
    bool blush = true;
};

// The round cat fighter built from primitives. Layout of the model (dressing relies on it):
//
//   Fighter (root: blob shadow)
//     Body            the first mesh renderer found depth first: the skin's material goes here;
//                     ears, tail and paws are part of its mesh so a skin recolours all of them
//       0 Face        mesh renderer with the face material (eyes, mouth, blush)
//       1 NoseAnchor  holds a default nose until the outfit brings one
//       2 HatAnchor   on top of the head
//       3 ScarfAnchor round the neck
//       4 PetAnchor   beside the fighter, on the ground
//
// The body sphere has radius 0.5 around the root's origin, facing +Z.
class FighterModel {
public:
    static constexpr int kFace = 0;
    static constexpr int kNoseAnchor = 1;
    static constexpr int kHatAnchor = 2;
    static constexpr int kScarfAnchor = 3;
    static constexpr int kPetAnchor = 4;
    static constexpr float kRadius = 0.5f;

    // Builds a fighter model under parent (null for a root). Null materials take the defaults.
    static GameObject* Build(Transform* parent, std::shared_ptr<Material> body = nullptr,
                             std::shared_ptr<Material> face = nullptr);

    // A skin: soft-shaded fur of the colour with a rim light and an outline.
    static std::shared_ptr<Material> BodyMaterial(const Color& fur);
    static std::shared_ptr<Material> FaceMaterial(const FaceDef& face);
    static std::shared_ptr<Texture> FaceTexture(const FaceDef& face);

    // A few fur colours that read well on every floor, for previews and defaults.
    static const Color kFurColors[8];
};

}  // namespace bumpfall
