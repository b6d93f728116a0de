#pragma once

class ControlList;

// The player's live save record.
class SaveData {
public:
    void UpdateUnlockQueue(float /*dt*/, ControlList* /*controlList*/) {}
};
