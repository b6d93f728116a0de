/*
 * Exercises a list of delegates that is raised as a single event. Recorder, Mutator and
 * GlobalListener append to vectors owned by the running test, so both the calls and their order
 * can be compared afterwards. The first two tests cover order, empty entries and removal by
 * equality; the last lets a listener edit the list in the middle of a raise.
 */
#include "engine/core/DelegateList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Listener = Brimsel::Delegate1<void, int>;
using Event = Brimsel::DelegateList<Listener>;

struct Recorder {
    std::string name;
    std::vector<std::string>* calls;
    void OnEvent(int value) { calls->push_back(name + std::to_string(value)); }
};

// Each call builds a new delegate, so Remove(For(a)) has to match by equality with what was added.
// The delegate refers to the recorder by address, so the recorder must outlive the raises.
Listener For(Recorder& recorder) { return Listener::Callee<Recorder>(&recorder, &Recorder::OnEvent).ToDelegate(); }

// A free function carries no object, so its target vector is reached through this pointer, which a
// test must set before raising.
std::vector<int>* globalCalls = nullptr;
void GlobalListener(int value) { globalCalls->push_back(value); }

TEST(DelegateList, RaisesInOrderAndSkipsEmptyEntries)
{
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    Recorder b{"b", &calls};
    Event event;
    event.Add(For(a));
    event.Add(Listener());
    event.Add(For(b));
    event.Add(For(a));
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
    EXPECT_EQ(event.Count(), 4u);
}

TEST(DelegateList, RemoveTakesEveryEqualEntryAndNothingElse)
{
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    Recorder b{"b", &calls};
    std::vector<int> globals;
    globalCalls = &globals;

    Event event;
    event.Add(For(a));
    event.Add(For(b));
    event.Add(Listener(&GlobalListener));
    event.Add(For(a));
    event.Add(Listener());

    event.Remove(For(a));
    EXPECT_EQ(event.Count(), 3u);
    event.Remove(Listener());  // the empty entry, and only it
    EXPECT_EQ(event.Count(), 2u);
    event.Remove(For(a));  // nothing left to match
    EXPECT_EQ(event.Count(), 2u);

    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b2"}));
    EXPECT_EQ(globals, (std::vector<int>{2}));

    event.Clear();
    EXPECT_EQ(event.Count(), 0u);
    event.Invoke(3);
    EXPECT_EQ(calls.size(), 1u);
}

// Listeners that change the list they are called from.
struct Mutator {
    Event* event = nullptr;
    std::vector<std::string>* calls = nullptr;
    std::vector<Listener> toRemove;
    Listener addAnother;
    bool clearAll = false;
    // The order matters: removals, then the addition, then the clear, so clearAll also wipes an
    // entry added in the same call.
    void OnEvent(int value)
    {
        calls->push_back("m" + std::to_string(value));
        for (const Listener& listener : toRemove)
            event->Remove(listener);
        if (!addAnother.IsEmpty())
            event->Add(addAnother);
        if (clearAll)
            event->Clear();
    }
};

TEST(DelegateList, ListenersMayChangeTheListWhileItIsRaised)
{
    std::vector<std::string> calls;
    Recorder later{"later", &calls};
    Recorder added{"added", &calls};
    Event event;
    Mutator mutator{&event, &calls, {}, {}, false};
    const Listener self = Listener::Callee<Mutator>(&mutator, &Mutator::OnEvent).ToDelegate();

    // Removing itself and a listener further on.
    event.Add(self);
    event.Add(For(later));
    mutator.toRemove = {self, For(later)};
    mutator.addAnother = For(added);
    // The mutator removes later before its turn comes, and the entry it appends is not reached
    // until the next raise.
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"m1"}));
    EXPECT_EQ(event.Count(), 1u);  // only the entry added during the raise
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"m1", "added2"}));

    // Clearing everything from inside, including entries not yet reached.
    calls.clear();
    event.Clear();
    mutator.toRemove.clear();
    mutator.addAnother.Clear();
    mutator.clearAll = true;
    event.Add(self);
    event.Add(For(later));
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"m3"}));
    EXPECT_EQ(event.Count(), 0u);
    // The list has to stay usable after being cleared from inside a raise.
    event.Add(For(later));
    event.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"m3", "later4"}));
}

}  // namespace
