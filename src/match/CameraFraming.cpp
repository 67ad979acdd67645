#include "match/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "match/Infomation.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

namespace bumpfall {

namespace {

constexpr float kMaxYaw = 35;        // degrees
constexpr float kAheadDegrees = 70;  // rivals further round than this from the aim are not framed
constexpr float kNearDistance = 7;   // world units: rivals this far count half as much as close ones
constexpr float kCloseDistance = 4;  // world units: a rival this far halves the look up
constexpr float kTurnRate = 2.5f;    // per second of real time: share of the way covered, as a rate
constexpr float kCatRadius = 0.5f;   // world units at scale 1
constexpr float kEdge = 0.02f;       // viewport share kept clear between the cat and the sides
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
    const Transform& rivals = enemyParent->transform();
    for (int i = 0; i < rivals.childCount(); ++i) {
        const GameObject& rival = rivals.GetChild(i)->gameObject();
        const Infomation* information = rival.GetComponent<Infomation>();
        if (!rival.activeInHierarchy() || (information != nullptr && information->isDead)) {
            continue;
        }
        const Vector3 position = rival.transform().position();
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

float CameraFraming::Closeness() const {
    if (enemyParent == nullptr || player == nullptr) {
        return 0;
    }
    const Vector3 at = Flat(player->transform().position());
    float closeness = 0;
    const Transform& rivals = enemyParent->transform();
    for (int i = 0; i < rivals.childCount(); ++i) {
        const GameObject& rival = rivals.GetChild(i)->gameObject();
        const Infomation* information = rival.GetComponent<Infomation>();
        if (!rival.activeInHierarchy() || (information != nullptr && information->isDead)) {
            continue;
        }
        const float d = Vector3::Distance(Flat(rival.transform().position()), at) / kCloseDistance;
        closeness = std::max(closeness, 1 / (1 + d * d));
    }
    return closeness;
}

void CameraFraming::Apply(float degrees) {
    const Quaternion aim = camera->transform().rotation();
    const Quaternion up = aim * Quaternion::Euler(-lookUp, 0, 0) * Quaternion::Inverse(aim);
    camera->viewTurn = Quaternion::AngleAxis(degrees, Vector3::up) * up;
}

float CameraFraming::KeepPlayerInFrame(float wanted) {
    const Transform& cat = player->transform();
    const Vector3 right = Flat(camera->transform().right()).normalized();
    const float reach = kCatRadius * cat.localScale().x;
    const auto inFrame = [&](float degrees) {
        Apply(degrees);
        for (const float side : {-1.0f, 1.0f}) {
            const Vector3 v = camera->WorldToViewportPoint(cat.position() + right * (side * reach));
            if (v.z <= 0 || v.x < kEdge || v.x > 1 - kEdge) {
                return false;
            }
        }
        return true;
    };
    if (inFrame(wanted)) {
        return wanted;
    }
    float good = 0;
    float bad = wanted;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float middle = (good + bad) / 2;
        (inFrame(middle) ? good : bad) = middle;
    }
    return good;
}

void CameraFraming::LateUpdate() {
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
        lookUp += (tilt * (1 - Closeness()) - lookUp) * step;
    }
    yaw = KeepPlayerInFrame(yaw);
    Apply(yaw);
}

}  // namespace bumpfall
