#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "lobby/UIManager.h"
#include "match/EnemyMovement.h"
#include "match/EnemyPool.h"
#include "match/GameManager.h"
#include "match/GroundController.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "match/UIEndGame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/MainScene.h"

namespace bumpfall {

// A main scene in a fresh engine with its own preference store; the tutorial is switched off.
class MatchFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        static std::atomic<int> counter{0};
        dataDir = std::filesystem::temp_directory_path() /
                  ("bumpfall-match-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dataDir);
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(dataDir);
        PlayerPrefs::SetString("guide", "guided");
        Random::InitState(1234);
        ConstructionScope scope;
        scene = &BuildMainScene();
    }

    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->StepFrame(kFrame);
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    // A match past its one-second start.
    void StartMatch(int enemies) {
        Step();
        scene->PlayGame(enemies);
        StepSeconds(1.1f);
    }

    EnemyPool& Pool() { return *scene->gameManager->enemyPool; }
    EnemyMovement& Enemy(int i) { return *Pool().listEnemyUsed.at(static_cast<std::size_t>(i)); }
    GameObject& Player() { return scene->playerInfor->gameObject(); }
    UIEndGame& EndGame() { return *scene->uiManager->uiEndGame; }

    // Holds every fighter in place so that only the contacts a test delivers happen.
    void FreezeFighters() {
        for (EnemyMovement* enemy : Pool().listEnemyUsed) {
            enemy->rigid->isKinematic = true;
        }
        scene->playerRigid->isKinematic = true;
    }

    // Parks every enemy but the first one far from the platform's centre, out of the way.
    void ParkOtherEnemies() {
        for (std::size_t i = 1; i < Pool().listEnemyUsed.size(); ++i) {
            Pool().listEnemyUsed[i]->transform().SetPosition(Vector3(50 + 3 * static_cast<float>(i), 5, 50));
        }
    }

    // A contact of `receiver` with `other` that has just begun.
    static void Touch(GameObject& receiver, GameObject& other) {
        Collision collision;
        collision.collider = other.GetComponent<Collider>();
        for (int i = 0; i < receiver.componentCount(); ++i) {
            receiver.GetComponentAt(i).OnCollisionEnter(collision);
        }
    }

    // The "destroyenemy" zone of the current map.
    GameObject& EliminationZone() {
        for (GameObject* map : scene->groundController->Map) {
            if (map->activeSelf()) {
                return map->transform().Find("EliminationZone")->gameObject();
            }
        }
        throw std::runtime_error("no map shown");
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    SceneController* scene = nullptr;
};

}  // namespace bumpfall
