#pragma once

#include "engine/core/Vector.h"

class HUDControl;

// The single owner of every live control, kept in the order added: the
// order in which the controls are updated and drawn within a layer.
// Handlers fired while a pass runs may add controls, ask for removals and
// Remove other controls: nodes are only marked during a pass and unlinked
// once the outermost pass ends, so no pass ever stands on a freed node.
class ControlList {
public:
    ControlList();
    ~ControlList();
    ControlList(const ControlList&) = delete;
    ControlList& operator=(const ControlList&) = delete;

    // Run at the start of every Update, before any control updates: the
    // HUD's popups latch how many of them were on screen last frame.
    using BeforeUpdate = void (*)();
    void SetBeforeUpdate(BeforeUpdate hook) { m_beforeUpdate = hook; }

    void Add(HUDControl* control);
    // Unlinks every node holding the control; fires and deletes nothing.
    void Remove(HUDControl* control);
    // Fires the control's OnRemoved, then Remove; nothing for null.
    void RemoveAndNotify(HUDControl* control);
    // Updates the visible controls in order; a control that asks to be
    // removed gets its OnRemoved and is deleted unless persistent.
    void Update(float dt);
    void DrawLayer(int layerBit);
    // Every non-persistent control gets its OnRemoved and is deleted;
    // persistent ones leave the list alive.
    void DestroyAll();
    // Every control that agrees to close gets its OnRemoved and leaves the
    // list, undeleted; controls kept in their creator's own storage (the
    // score popups) refuse, so the list never frees them.
    void CloseAll();
    void NotifyBeforeSave();
    void ResetScrollingMenus();
    void PreRenderAll(float dt);
    void ForcedPauseAll();
    void ResetAll();

    unsigned GetCount() const { return m_count; }
    bool Contains(const HUDControl* control) const;
    // The listed controls in order; for inspection.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const Node* node = m_head.next; node != &m_head; node = node->next) {
            if (node->control)
                visit(node->control);
        }
    }

    Vector3 m_hudTint{1.0f, 1.0f, 1.0f};
    Vector3 m_worldTint{1.0f, 1.0f, 1.0f};
    float m_hudPresence = 1.0f;

private:
    struct Node {
        HUDControl* control = nullptr;  // null once the node is taken out
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    // Clears every node that holds the control.
    void TakeOut(const HUDControl* control);
    void TakeOut(Node* node);
    // The control goes: deleted unless persistent, and every node of it cleared.
    void Discard(HUDControl* control);
    void BeginPass() { ++m_passDepth; }
    // Frees the cleared nodes once no pass runs.
    void EndPass();

    Node m_head;
    BeforeUpdate m_beforeUpdate = nullptr;
    unsigned m_count = 0;
    int m_passDepth = 0;
};
