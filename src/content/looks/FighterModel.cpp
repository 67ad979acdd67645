/*
 * Builds the cat fighter from code: a one-piece body mesh, a face painted into a texture, a nose
 * and empty anchors for worn items. The meshes are made once and shared by all fighters, while
 * colour and expression come from the materials passed to Build. The face is a thin transparent
 * shell just outside the body, so changing an expression needs no new geometry. Everything but the
 * shadow hangs under the Body object, so moving or scaling that carries the face, nose and anchors
 * along.
 */
#include "looks/FighterModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PixelCanvas.h"

namespace bumpfall {
namespace {

constexpr float kPi = 3.14159265f;

// A cone with a rounded tip: the ear.
std::shared_ptr<Mesh> Ear(float baseRadius, float height, float tipRadius, int slices) {
    std::vector<LathePoint> profile;
    // Angle by which the side leans in from vertical. The tip's arc stops at 90 degrees minus
    // this, where its normal equals the side's, so the two join without a crease. For the outer
    // ear, atan2(0.12, 0.27) is about 24 degrees and the arc ends at 66. The tip radius must stay
    // below the base radius and the height.
    float slope = std::atan2(baseRadius - tipRadius, height - tipRadius);
    for (int i = 0; i <= 4; ++i) {
        float a = static_cast<float>(i) / 4 * (kPi * 0.5f - slope);
        profile.push_back({tipRadius * std::sin(a), height - tipRadius + tipRadius * std::cos(a), std::sin(a),
                           std::cos(a), 0});
    }
    profile.push_back({baseRadius, 0, std::cos(slope), std::sin(slope), 1});
    // Same position as the point before but facing down: the doubled point keeps the rim sharp
    // instead of blending side and base.
    profile.push_back({baseRadius, 0, 0, -1, 1});
    profile.push_back({0, 0, 0, -1, 1});
    return MeshBuilder::Lathe(profile, slices);
}

// Channels must lie in 0 to 1, since converting a float outside the byte range is undefined.
// Fractions are cut off: 0.72 becomes 183.
void Tint(Mesh& mesh, float r, float g, float b) {
    mesh.SetColor(static_cast<std::uint8_t>(r * 255), static_cast<std::uint8_t>(g * 255),
                  static_cast<std::uint8_t>(b * 255));
}

// Body, ears, tail and paws in one mesh, so one material (the skin) colours them all. `detail`
// scales the segment counts: 1 near the camera, less for the stand-in drawn far away.
std::shared_ptr<Mesh> BuildBodyMesh(float detail) {
    // Counts round down but never below 3, the fewest that still enclose a shape. At detail 0.55,
    // 20 becomes 11, while 5 would become 2 and is raised to 3.
    auto segments = [detail](int n) { return std::max(3, static_cast<int>(static_cast<float>(n) * detail)); };
    auto body = std::make_shared<Mesh>();
    body->Append(*MeshBuilder::Sphere(FighterModel::kRadius, segments(20), segments(12)),
                 Matrix4x4::identity);

    auto ear = Ear(0.17f, 0.32f, 0.05f, segments(10));
    auto innerEar = Ear(0.1f, 0.22f, 0.035f, segments(10));
    // Vertex colour sets the inner ear apart, as it shares the skin material with the rest of the
    // body.
    Tint(*innerEar, 1.0f, 0.72f, 0.78f);
    for (int side = -1; side <= 1; side += 2) {
        auto s = static_cast<float>(side);
        Quaternion tilt = Quaternion::Euler(-8, 0, -24 * s);
        Vector3 at(0.25f * s, 0.33f, 0.02f);
        body->Append(*ear, Matrix4x4::TRS(at, tilt, Vector3(1, 1, 0.55f)));
        // The offset is turned by the same tilt, so the inner ear stays on the front of the
        // leaning outer one. Its front reaches 0.07 + 0.1 * 0.3 = 0.10, just past the outer ear's
        // 0.17 * 0.55 = 0.094; a smaller offset would bury it.
        body->Append(*innerEar,
                     Matrix4x4::TRS(at + tilt * Vector3(0, 0.02f, 0.07f), tilt, Vector3(1, 1, 0.3f)));
        for (int front = 0; front <= 1; ++front) {
            // With a flattened radius of 0.091 the paws reach down to -0.491, so they do not stick
            // out below a body of radius 0.5.
            Vector3 paw(0.22f * s, -0.4f, front == 1 ? 0.22f : -0.2f);
            body->Append(*MeshBuilder::Sphere(0.13f, segments(8), segments(5)),
                         Matrix4x4::TRS(paw, Quaternion::identity, Vector3(1, 0.7f, 1.2f)));
        }
    }
    // Tail: two segments curling up behind.
    auto segment = MeshBuilder::Capsule(0.075f, 0.36f, segments(8), segments(3));
    body->Append(*segment,
                 Matrix4x4::TRS(Vector3(0, -0.12f, -0.56f), Quaternion::Euler(-60, 0, 0), Vector3::one));
    body->Append(*segment,
                 Matrix4x4::TRS(Vector3(0, 0.08f, -0.7f), Quaternion::Euler(-15, 0, 0), Vector3::one));
    return body;
}

// Fighters smaller than this on screen (pixels of height) are drawn with the lighter body.
constexpr float kBodyLodPixels = 70;

std::shared_ptr<Mesh> BuildBody() {
    auto body = BuildBodyMesh(1);
    body->lod = BuildBodyMesh(0.55f);
    body->lodPixels = kBodyLodPixels;
    return body;
}

struct SharedMeshes {
    std::shared_ptr<Mesh> body = BuildBody();
    // The 1.2% larger radius keeps the face clear of the body surface; at equal radii the two
    // would flicker through each other.
    std::shared_ptr<Mesh> face = MeshBuilder::SphereCap(FighterModel::kRadius * 1.012f, 50, 18, 5);
    std::shared_ptr<Mesh> nose = MeshBuilder::Sphere(0.055f, 8, 5);
};

// Built on the first call, then kept for the life of the program.
const SharedMeshes& Meshes() {
    static const SharedMeshes meshes;
    return meshes;
}

GameObject* Child(Transform& parent, const char* name, const Vector3& at) {
    GameObject* child = GameObject::Create(name);
    child->transform().SetParent(&parent, false);
    child->transform().SetLocalPosition(at);
    return child;
}

void AddRenderer(GameObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    object.AddComponent<MeshFilter>(std::move(mesh));
    object.AddComponent<MeshRenderer>(std::move(material));
}

void DrawEyes(PixelCanvas& c, const FaceDef& face) {
    // The eyes sit 36 pixels either side of the canvas centre at 128. The highlights are offset
    // the same way in both rather than mirrored, as if lit from one side.
    const float eyeX[2] = {92, 164};
    const float eyeY = 108;
    for (float x : eyeX) {
        switch (face.eyes) {
            case FaceDef::Eyes::Round:
                c.FillEllipse(x, eyeY, 20, 26, face.eyeColor);
                c.FillCircle(x + 7, eyeY - 10, 8, Color(1, 1, 1, 1));
                c.FillCircle(x - 6, eyeY + 10, 3.5f, Color(1, 1, 1, 0.9f));
                break;
            case FaceDef::Eyes::Happy:
                // Happy and Sleepy use opposite halves of a circle, so one arches and the other
                // droops. Their centres are shifted in opposite directions to keep both strokes
                // near the eye line.
                c.StrokeArc(x, eyeY + 8, 16, 20, 160, 8, face.eyeColor);
                break;
            case FaceDef::Eyes::Sleepy:
                c.StrokeArc(x, eyeY - 4, 16, 200, 340, 7, face.eyeColor);
                break;
            case FaceDef::Eyes::Star:
                c.FillStar(x, eyeY, 24, 11, 5, face.eyeColor);
                c.FillCircle(x + 5, eyeY - 6, 5, Color(1, 1, 1, 0.9f));
                break;
        }
    }
}

void DrawMouth(PixelCanvas& c, const FaceDef& face) {
    const Color line(0.28f, 0.13f, 0.16f, 1);
    switch (face.mouth) {
        case FaceDef::Mouth::Cat:
            // Two arcs of radius 9 centred at 119 and 137 meet at 128. Their ends stop about a
            // pixel apart, and the 5-pixel stroke closes the gap.
            c.StrokeArc(119, 170, 9, 200, 340, 5, line);
            c.StrokeArc(137, 170, 9, 200, 340, 5, line);
            break;
        case FaceDef::Mouth::Smile:
            c.StrokeArc(128, 160, 16, 210, 330, 5, line);
            break;
        case FaceDef::Mouth::Open:
            c.FillEllipse(128, 176, 12, 10, Color(0.55f, 0.15f, 0.22f, 1));
            // The tongue is painted second and ends at 185, inside the mouth's lower edge at 186.
            c.FillEllipse(128, 181, 7, 4, Color(1, 0.5f, 0.55f, 1));
            break;
    }
}

}  // namespace

// The first entry is also the fur Build uses when it is given no body material.
const Color FighterModel::kFurColors[8] = {
    {1.0f, 0.70f, 0.38f, 1}, {0.96f, 0.96f, 0.96f, 1}, {0.52f, 0.52f, 0.58f, 1}, {1.0f, 0.62f, 0.72f, 1},
    {0.55f, 0.75f, 1.0f, 1}, {0.98f, 0.86f, 0.55f, 1}, {0.70f, 0.58f, 0.95f, 1}, {0.55f, 0.88f, 0.62f, 1},
};

std::shared_ptr<Texture> FighterModel::FaceTexture(const FaceDef& face) {
    constexpr int kSize = 256;
    TextureDef def;
    // The face is captured by value because the worker may run after the caller's FaceDef is gone.
    // The canvas must keep the size declared in the definition, since its bytes fill that texture.
    def.width = def.height = kSize;
    // Drawn on a worker: the catalogue makes every face at start-up, long before most are seen.
    return Texture::CreateInBackground(std::move(def), [face] {
        // Transparent white, so that filtered edges fade to nothing rather than to a dark fringe.
        PixelCanvas canvas(kSize, kSize, Color(1, 1, 1, 0));
        if (face.blush) {
            canvas.FillEllipse(60, 150, 21, 12, Color(1, 0.45f, 0.55f, 0.45f));
            canvas.FillEllipse(196, 150, 21, 12, Color(1, 0.45f, 0.55f, 0.45f));
        }
        DrawEyes(canvas, face);
        DrawMouth(canvas, face);
        return canvas.ToBytes();
    });
}

std::shared_ptr<Material> FighterModel::BodyMaterial(const Color& fur) {
    auto material = std::make_shared<Material>();
    material->color = fur;
    material->rimStrength = 0.4f;
    material->rimPower = 3;
    material->specular = 0.3f;
    material->inkEdge = 0.9f;
    material->outlineColor = Color(0.22f, 0.14f, 0.2f, 1);
    return material;
}

// Each call paints a new texture, so keep the material for reuse. Rim and specular are off so that
// the clear parts of the shell add no shine over the fur.
std::shared_ptr<Material> FighterModel::FaceMaterial(const FaceDef& face) {
    auto material = std::make_shared<Material>();
    material->texture = FaceTexture(face);
    material->transparent = true;
    material->rimStrength = 0;
    material->specular = 0;
    return material;
}

GameObject* FighterModel::Build(Transform* parent, std::shared_ptr<Material> body,
                                std::shared_ptr<Material> face) {
    // Fighters built without materials share these defaults, so recolouring one of them recolours
    // all.
    static const std::shared_ptr<Material> defaultBody = BodyMaterial(kFurColors[0]);
    static const std::shared_ptr<Material> defaultFace = FaceMaterial(FaceDef{});
    static const std::shared_ptr<Material> noseMaterial = [] {
        auto m = std::make_shared<Material>();
        m->color = Color(1.0f, 0.5f, 0.6f, 1);
        m->specular = 0.6f;
        m->rimStrength = 0.2f;
        return m;
    }();
    const SharedMeshes& meshes = Meshes();

    GameObject* root = GameObject::Create("Fighter");
    if (parent != nullptr) {
        root->transform().SetParent(parent, false);
    }
    root->AddComponent<BlobShadow>();

    GameObject* bodyObject = Child(root->transform(), "Body", Vector3::zero);
    AddRenderer(*bodyObject, meshes.body, body ? std::move(body) : defaultBody);
    Transform& bodyTransform = bodyObject->transform();

    GameObject* faceObject = Child(bodyTransform, "Face", Vector3::zero);
    // The shell shares the body's centre, so tilting it slides the face over the surface without
    // changing the gap.
    faceObject->transform().SetLocalRotation(Quaternion::Euler(-8, 0, 0));
    AddRenderer(*faceObject, meshes.face, face ? std::move(face) : defaultFace);

    GameObject* noseAnchor = Child(bodyTransform, "NoseAnchor", Vector3(0, 0.0f, 0.49f));
    // The nose centre lands at 0.502, right at the body surface, so about half of it shows.
    GameObject* nose = Child(noseAnchor->transform(), "Nose", Vector3(0, 0, 0.012f));
    nose->transform().SetLocalScale(Vector3(1.1f, 0.8f, 0.8f));
    AddRenderer(*nose, meshes.nose, noseMaterial);

    Child(bodyTransform, "HatAnchor", Vector3(0, 0.45f, 0));
    Child(bodyTransform, "ScarfAnchor", Vector3(0, -0.18f, 0));
    // About 0.87 from the body's axis, so a pet stands clear of the 0.5 radius, to the side and
    // behind.
    Child(bodyTransform, "PetAnchor", Vector3(0.75f, -0.3f, -0.45f));
    return root;
}

}  // namespace bumpfall
