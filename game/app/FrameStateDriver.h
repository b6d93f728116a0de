#pragma once

#include <cstdint>

// The table of frame states: each index has an enter, update, render and exit
// function. Every entry is the game state's; tests may install their own.
struct FrameStateTable {
    static constexpr int kStateCount = 3;
    using EnterFunction = void (*)(int);
    using UpdateFunction = void (*)(float dt, bool active);
    using RenderFunction = void (*)(float time, bool draw);
    using ExitFunction = void (*)();

    EnterFunction enter[kStateCount];
    UpdateFunction update[kStateCount];
    RenderFunction render[kStateCount];
    ExitFunction exit[kStateCount];
};

extern FrameStateTable g_frameStateTable;
FrameStateTable DefaultFrameStateTable();

struct FrameStateDriver {
    bool entered = false;
    bool updated = false;
    std::uint8_t current = 0;
    float renderTime = 0.0f;
    bool firstFrame = true;
};

extern FrameStateDriver g_frameStateDriver;

// Back to the state at program start (nothing entered, first frame pending).
void ResetFrameStateDriver();

// Clamps and scales the frame's dt, then enters, updates or leaves the
// requested state. Called only by Game::Update.
void UpdateFrameState(float dt);
// Draws the current state when it has been updated since it was entered.
void RenderFrameState();
// Leaves the entered state, if any.
void ExitFrameState();
