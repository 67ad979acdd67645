#pragma once

#include <memory>

namespace bumpfall {

class Texture;

// Small icons of the lobby and its dialogs, drawn by code at 128x128 pixels.
namespace LobbyIcons {

std::shared_ptr<Texture> Coin();
std::shared_ptr<Texture> Trophy();
std::shared_ptr<Texture> Music(bool on);
std::shared_ptr<Texture> Sound(bool on);
// The Google button: sign in (a "G" mark) or sign out (an arrow leaving a door).
std::shared_ptr<Texture> Login(bool signedIn);
std::shared_ptr<Texture> User();
std::shared_ptr<Texture> Video();

}  // namespace LobbyIcons
}  // namespace bumpfall
