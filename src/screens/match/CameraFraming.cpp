#include "match/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "match/Infomation.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

namespace {

constexpr float kMaxYaw = 35;        // degrees
constexpr float kAheadDegrees = 70;  // rivals further round than this from the aim are not framed
constexpr float kNearDistance = 7;   // world units: rivals this far count half as much as close ones
constexpr float kCloseDistance = 4;  // world units: a rival this far halves the look up
constexpr float kTurnRate = 2.5f;    // per second of real time: share of the way covered, as a rate
constexpr float kCatRadius = 0.62f;  // world units at scale 1: the drawn body with its face
constexpr float kMaxLookDown = 12;   // degrees
constexpr float kGrownTilt = 8;      // degrees the look up grows by per unit of the cat's scale above 1
constexpr int kOutlinePoints = 16;
constexpr float kEdge = 0.02f;       // viewport share kept clear between the cat and the sides
constexpr float kCentreBand = 0.2f;  // viewport share the cat's centre may stray from the middle column
constexpr int kSearchSteps = 10;

// Signed degrees from a to b about the world's up, both horizontal.
float SignedYaw(const Vector3& a, const Vector3& b) {
    return std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z) * Mathf::Rad2Deg;
}

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0, v.z);
}

}  // namespace

void CameraFraming::OnDisable() {
    yaw = 0;
    lookUp = 0;
    if (camera != nullptr) {
        camera->viewTurn = Quaternion::identity;
    }
}

std::vector<Vector3> CameraFraming::RivalsInPlay() const {
    std::vector<Vector3> positions;
    const Transform& rivals = enemyParent->transform();
    for (int i = 0; i < rivals.childCount(); ++i) {
        const GameObject& rival = rivals.GetChild(i)->gameObject();
        const Infomation* information = rival.GetComponent<Infomation>();
        if (rival.activeInHierarchy() && (information == nullptr || !information->isDead)) {
            positions.push_back(rival.transform().position());
        }
    }
    return positions;
}

float CameraFraming::CrowdYaw() const {
    if (enemyParent == nullptr || player == nullptr) {
        return 0;
    }
    const Vector3 from = camera->transform().position();
    const Vector3 aim = Flat(camera->transform().forward());
    const Vector3 at = player->transform().position();
    struct Rival {
        float degrees;
        float weight;
    };
    std::vector<Rival> ahead;
    for (const Vector3& position : RivalsInPlay()) {
        const float degrees = SignedYaw(aim, Flat(position - from));
        if (std::fabs(degrees) <= kAheadDegrees) {
            const float d = Vector3::Distance(Flat(position), Flat(at)) / kNearDistance;
            ahead.push_back({degrees, 1 / (1 + d * d)});
        }
    }
    // The picture's width in degrees at the horizon; the turn that puts the most weight inside it,
    // centred on what it holds.
    const float halfWidth =
        std::atan(std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad) * camera->aspect()) * Mathf::Rad2Deg;
    float best = 0;
    float bestWeight = 0;
    for (const Rival& left : ahead) {
        float weight = 0;
        float sum = 0;
        for (const Rival& other : ahead) {
            if (other.degrees >= left.degrees && other.degrees <= left.degrees + 2 * halfWidth) {
                weight += other.weight;
                sum += other.degrees * other.weight;
            }
        }
        if (weight > bestWeight) {
            bestWeight = weight;
            best = sum / weight;
        }
    }
    return best;
}

float CameraFraming::CentringYaw() const {
    const Vector3 from = camera->transform().position();
    return SignedYaw(Flat(camera->transform().forward()), Flat(player->transform().position() - from));
}

float CameraFraming::Closeness() const {
    if (enemyParent == nullptr || player == nullptr) {
        return 0;
    }
    const Vector3 at = Flat(player->transform().position());
    float closeness = 0;
    for (const Vector3& position : RivalsInPlay()) {
        const float d = Vector3::Distance(Flat(position), at) / kCloseDistance;
        closeness = std::max(closeness, 1 / (1 + d * d));
    }
    return closeness;
}

void CameraFraming::Apply(float degrees, float upDegrees) {
    const Quaternion aim = camera->transform().rotation();
    const Quaternion up = aim * Quaternion::Euler(-upDegrees, 0, 0) * Quaternion::Inverse(aim);
    camera->viewTurn = Quaternion::AngleAxis(degrees, Vector3::up) * up;
}

bool CameraFraming::CatInPicture(bool withSides) const {
    const Transform& cat = player->transform();
    const Vector3 right = Flat(camera->transform().right()).normalized();
    const float reach = kCatRadius * cat.localScale().x;
    const Vector3 centre = cat.position();
    for (int i = 0; i < kOutlinePoints; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(kOutlinePoints);
        const Vector3 point = centre + (right * std::cos(a) + Vector3::up * std::sin(a)) * reach;
        const Vector3 v = camera->WorldToViewportPoint(point);
        if (v.z <= 0 || v.y < kEdge || (withSides && (v.x < kEdge || v.x > 1 - kEdge))) {
            return false;
        }
        if (avoidButton && button.Contains(Vector2(v.x, v.y))) {
            return false;
        }
    }
    return !withSides || std::fabs(camera->WorldToViewportPoint(centre).x - 0.5f) <= kCentreBand;
}

bool CameraFraming::KeepClearRect(Rect& viewport) const {
    if (keepClear == nullptr || !keepClear->gameObject().activeInHierarchy()) {
        return false;
    }
    keepClear->ForceLayout();  // also where no interface is drawn, as in headless bot matches
    Vector3 corners[4];
    keepClear->GetWorldCorners(corners);
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Grown by the edge margin, so that the cat's outline between its sampled points stays clear too.
    viewport =
        Rect{corners[0].x / w - kEdge, corners[0].y / h - kEdge,
             (corners[2].x - corners[0].x) / w + 2 * kEdge, (corners[2].y - corners[0].y) / h + 2 * kEdge};
    return true;
}

float CameraFraming::Fit(float from, float wanted, const std::function<bool(float)>& fits) {
    if (fits(wanted)) {
        return wanted;
    }
    float good = from;
    float bad = wanted;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float middle = (good + bad) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}

void CameraFraming::Update() {
    if (camera == nullptr || sceneController == nullptr || player == nullptr) {
        return;
    }
    if (sceneController->isDemo || !player->activeInHierarchy()) {
        yaw = 0;
        lookUp = 0;
        camera->viewTurn = Quaternion::identity;
        return;
    }
    // While the camera holds (the revive offer, the winner's pause) the picture holds too.
    if (!sceneController->isGameOver) {
        const float wanted = std::clamp(CrowdYaw(), -kMaxYaw, kMaxYaw);
        const float step = 1 - std::exp(-kTurnRate * Time::unscaledDeltaTime());
        yaw += (wanted - yaw) * step;
        // A grown cat is looked over further, as far as the picture's foot and the button let it go down.
        const float over = tilt + kGrownTilt * std::max(0.0f, player->transform().localScale().x - 1);
        lookUp += (over * (1 - Closeness()) - lookUp) * step;
    }
    avoidButton = KeepClearRect(button);
    // Both from the turn that centres the cat, which the aim misses while the camera trails a running
    // cat: down as far as needed for the cat to show above the picture's foot and the button, then
    // sideways as far as the whole cat keeps showing near the middle column. A cat wider than a narrow
    // picture stays centred.
    const float centre = std::clamp(CentringYaw(), -kMaxYaw, kMaxYaw);
    lookUp = Fit(-kMaxLookDown, lookUp, [this, centre](float up) {
        Apply(centre, up);
        return CatInPicture(false);
    });
    yaw = Fit(centre, yaw, [this](float degrees) {
        Apply(degrees, lookUp);
        return CatInPicture(true);
    });
    Apply(yaw, lookUp);
}

}  // namespace bumpfall
