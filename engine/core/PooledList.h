#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

// A doubly linked list with a count whose nodes are allocated one by one;
// clearing destroys every value (releasing a SmartPtr, for instance).
template <class T>
class PooledList {
public:
    struct Node {
        T value;
        Node* previous;
        Node* next;
    };

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        Iterator() = default;
        explicit Iterator(Node* node) : node_(node) {}
        T& operator*() const { return node_->value; }
        T* operator->() const { return &node_->value; }
        Iterator& operator++()
        {
            node_ = node_->next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            node_ = node_->next;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Node* node_ = nullptr;
    };

    PooledList() = default;
    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;
    ~PooledList() { Destroy(); }

    // Raises the standard out-of-memory exception and leaves the list as it
    // was when the node cannot be made.
    void PushBack(T value)
    {
        Node* node = new Node{std::move(value), tail_, nullptr};
        hasNodes_ = 1;
        if (tail_ != nullptr)
            tail_->next = node;
        else
            head_ = node;
        tail_ = node;
        ++count_;
    }

    void Clear() { ClearNodes(); }

    // The nodes are detached before any value is destroyed.
    void ClearNodes()
    {
        Node* node = hasNodes_ != 0 ? head_ : nullptr;
        head_ = nullptr;
        tail_ = nullptr;
        count_ = 0;
        hasNodes_ = 0;
        while (node != nullptr) {
            Node* next = node->next;
            delete node;
            node = next;
        }
    }

    void Destroy() { ClearNodes(); }

    std::uint32_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    Node* Head() const { return head_; }
    Node* Tail() const { return tail_; }
    Iterator begin() const { return Iterator(head_); }
    Iterator end() const { return Iterator(); }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    std::uint32_t count_ = 0;
    std::uint16_t hasNodes_ = 0;
};
