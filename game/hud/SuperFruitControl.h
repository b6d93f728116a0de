#pragma once

#include "game/hud/HitCountText.h"
#include "game/ui/controls/HUDControl3d.h"

#include <map>
#include <memory>

namespace Brimsel {
class Entity;
}
class Fruit;
class SlashEntity;
class SuperFruitHitControl;

// A super fruit (a fruit worth 0 points) is not sliced by its first cut: for
// a slowed-down moment, with the camera closing in, every further cut counts
// a hit; then it bursts, scores a point per hit and its blast cuts the fruit
// around it. The control runs that sequence on its own clock and shows the
// hit counter at the fruit and the two blast rings.
class SuperFruitControl : public HUDControl3d {
public:
    // The sequence's clock marks, in seconds from the second hit.
    static constexpr float kCollectEnd = 2.5f;
    static constexpr float kScoreTime = 3.0f;
    static constexpr float kBurstTime = 3.55f;
    static constexpr float kWavesResume = 4.3f;
    static constexpr float kEnd = 4.7f;

    explicit SuperFruitControl(Fruit* fruit);
    ~SuperFruitControl() override;

    // Once at set-up: listens to the fruit hits and loads the ring picture.
    static void Setup();
    // At shut-down: stops listening and lets the picture go.
    static void Shutdown();
    // The control running for that fruit, or null.
    static SuperFruitControl* Find(const Fruit* fruit);

    void OnHit(Brimsel::Entity* by);
    void OnSlashEnded(SlashEntity* slash);
    void OnFocusDone();

    void Draw(const Vector3& tint, int layerBit) override;
    void Update(float dt) override;

    Fruit* m_fruit = nullptr;
    float m_timer = -2.0f;
    float m_previousTimer = -2.0f;
    int m_hits = 1;
    SuperFruitHitControl* m_hitLabel = nullptr;
    std::unique_ptr<HitCountText> m_hitText;
    float m_popIn = 1.0f;
    Vector3 m_knock;
    float m_innerRadius = 0.0f;
    float m_outerRadius = 0.0f;
    Vector3 m_blastCentre;
    Vector3 m_blastFocus;

private:
    static void OnFruitHit(Fruit* fruit, int points, Brimsel::Entity* by);
    void OnFruitDropped(Fruit* fruit, int, int);
    void ForgetFruit();
    void RebuildHitText();
    // Where the camera looks and the counter sits: off the fruit along the
    // control's tilt by share of half the screen height.
    Vector3 OffFruit(float share) const;
    Vector3 FruitPosition() const;
    void FocusCamera();
    void StartBurstSequence();
    void Blast(float t, float dt);
    void Burst();
    void StartFruitEffect(const Vector3& at) const;
    float RingAlpha(float t, bool inner) const;

    static TextureRef s_explosionTexture;
    static std::map<const Fruit*, SuperFruitControl*> s_controls;
    static bool s_listening;
};
