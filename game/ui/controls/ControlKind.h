#pragma once

// What GetKind answers; only the scrolling-menu kind changes behaviour.
enum class ControlKind : int {
    CONTROL_PLAIN = 0,
    CONTROL_SPRITE = 1,
    CONTROL_MISSES = 2,
    CONTROL_COUNTER = 3,
    CONTROL_TIMER = 4,
    CONTROL_WIDGET = 5,
    CONTROL_NOTIFICATION = 7,
    CONTROL_SCROLLING_MENU = 8,
    CONTROL_GAME_OVER = 9,
    CONTROL_SCREEN_FADE = 12,
};

// The layer passes of a frame, one bit each; the game state draws them in
// the order 64, 128, 1, 8, 256, 512, 1024 with the world between them.
enum class HUDLayer : int {
    LAYER_HUD = 1,
    LAYER_OVERLAY = 8,
    LAYER_BACKDROP = 64,
    LAYER_SCREEN = 128,
    LAYER_OVER_FLASH = 256,
    LAYER_OVER_TRANSITION = 512,
    LAYER_TOP = 1024,
};

constexpr int LayerBit(HUDLayer layer) { return static_cast<int>(layer); }

// The passes in drawing order.
inline constexpr HUDLayer kLayerPassOrder[] = {
    HUDLayer::LAYER_BACKDROP,   HUDLayer::LAYER_SCREEN,          HUDLayer::LAYER_HUD, HUDLayer::LAYER_OVERLAY,
    HUDLayer::LAYER_OVER_FLASH, HUDLayer::LAYER_OVER_TRANSITION, HUDLayer::LAYER_TOP};
