/*
 * Keeps the controls on a circular linked list with a sentinel head and runs the update, draw and
 * event passes over it. Removing a control goes through TakeOut, which only nulls the node's
 * pointer, so a loop standing on that node can still step on; EndPass sweeps out the nulled nodes
 * when m_passDepth is back at zero. Pass loops therefore test node->control before using it. A
 * control added during a pass lands at the tail and is still reached by that pass.
 */
#include "game/ui/controls/ControlList.h"

#include "game/shared/GameGlobals.h"
#include "game/ui/controls/HUDControl.h"
#include "game/ui/widgets/ScrollingMenu.h"

#include <vector>

ControlList::ControlList()
{
    // An empty list is the head linked to itself, so Add and the unlinking in EndPass need no null
    // checks.
    m_head.prev = &m_head;
    m_head.next = &m_head;
}

ControlList::~ControlList()
{
    DestroyAll();
    for (Node* node = m_head.next; node != &m_head;) {
        Node* next = node->next;
        delete node;
        node = next;
    }
}

void ControlList::Add(HUDControl* control)
{
    Node* node = new Node;
    node->control = control;
    node->prev = m_head.prev;
    node->next = &m_head;
    m_head.prev->next = node;
    m_head.prev = node;
    ++m_count;
}

void ControlList::TakeOut(Node* node)
{
    // A node already cleared is left alone, or m_count would drop twice for one entry.
    if (!node->control)
        return;
    node->control = nullptr;
    --m_count;
}

void ControlList::TakeOut(const HUDControl* control)
{
    // Goes on past the first match because Add accepts a control that is already listed.
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        if (node->control == control)
            TakeOut(node);
    }
}

void ControlList::Remove(HUDControl* control)
{
    if (!control)
        return;
    // Outside a pass this frees the node at once; inside one the depth goes 1, 2, 1 and the node
    // waits for the outer EndPass.
    BeginPass();
    TakeOut(control);
    EndPass();
}

void ControlList::RemoveAndNotify(HUDControl* control)
{
    if (!control)
        return;
    control->m_onRemoved.Invoke(control);
    Remove(control);
}

void ControlList::Discard(HUDControl* control)
{
    // The nodes are cleared before the delete, so none is left pointing at freed memory.
    TakeOut(control);
    if (!control->m_persistent)
        delete control;
}

void ControlList::EndPass()
{
    if (--m_passDepth > 0)
        return;
    for (Node* node = m_head.next; node != &m_head;) {
        Node* next = node->next;
        if (!node->control) {
            node->prev->next = node->next;
            node->next->prev = node->prev;
            delete node;
        }
        node = next;
    }
}

bool ControlList::Contains(const HUDControl* control) const
{
    for (const Node* node = m_head.next; node != &m_head; node = node->next) {
        if (node->control == control)
            return true;
    }
    return false;
}

void ControlList::Update(float dt)
{
    if (m_beforeUpdate != nullptr)
        m_beforeUpdate();
    BeginPass();
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        if (node->control && node->control->m_visible)
            node->control->Update(dt);
        // Read again: the update may have taken its own node out.
        HUDControl* control = node->control;
        // Tested apart from visibility, so a hidden control can still be removed.
        if (control && control->m_removeRequested) {
            control->m_onRemoved.Invoke(control);
            Discard(control);
        }
    }
    EndPass();
}

void ControlList::DrawLayer(int layerBit)
{
    const Vector3 white{1.0f, 1.0f, 1.0f};
    BeginPass();
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        HUDControl* control = node->control;
        if (!control || !control->m_visible || (control->m_layerMask & layerBit) == 0)
            continue;
        const Vector3& tint = control->m_useListTint ? m_hudTint : white;
        control->DrawBack(tint, layerBit);
        // DrawBack may have led to the control being taken out and deleted; comparing it with the
        // node avoids touching it.
        if (node->control == control)
            control->Draw(tint, layerBit);
    }
    EndPass();
}

void ControlList::DestroyAll()
{
    g_globals.destroyingControls = true;
    BeginPass();
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        HUDControl* control = node->control;
        if (!control)
            continue;
        if (control->m_persistent) {
            // Persistent controls drop out without their m_onRemoved being fired.
            TakeOut(node);
            continue;
        }
        control->m_onRemoved.Invoke(control);
        TakeOut(control);
        delete control;
    }
    EndPass();
    g_globals.destroyingControls = false;
}

void ControlList::CloseAll()
{
    std::vector<HUDControl*> closing;
    BeginPass();
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        if (node->control && node->control->RequestClose())
            closing.push_back(node->control);
    }
    for (HUDControl* control : closing) {
        // An earlier handler may have removed this one, and a control listed twice comes up twice.
        // Contains compares pointers only, so even a deleted control can be tested.
        if (!Contains(control))
            continue;
        control->m_onRemoved.Invoke(control);
        TakeOut(control);
    }
    EndPass();
}

void ControlList::NotifyBeforeSave()
{
    BeginPass();
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        if (node->control)
            node->control->OnBeforeSave();
    }
    EndPass();
}

void ControlList::ResetScrollingMenus()
{
    // No pass is opened here, so DropTouch must not remove controls: with no outer pass running,
    // the node under the loop would be freed.
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        if (!node->control || node->control->GetKind() != ControlKind::CONTROL_SCROLLING_MENU)
            continue;
        if (auto* menu = dynamic_cast<ScrollingMenu*>(node->control))
            menu->DropTouch();
    }
}

void ControlList::PreRenderAll(float dt)
{
    BeginPass();
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        if (node->control && node->control->m_visible)
            node->control->PreRender(dt);
    }
    EndPass();
}

// Hidden controls are told too, unlike in PreRenderAll.
void ControlList::ForcedPauseAll()
{
    BeginPass();
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        if (node->control)
            node->control->OnForcedPause();
    }
    EndPass();
}

void ControlList::ResetAll()
{
    BeginPass();
    for (Node* node = m_head.next; node != &m_head; node = node->next) {
        if (node->control)
            node->control->Reset();
    }
    EndPass();
}
