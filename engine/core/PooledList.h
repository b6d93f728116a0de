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
        explicit Iterator(Node* node) : m_node(node) {}
        T& operator*() const { return m_node->value; }
        T* operator->() const { return &m_node->value; }
        Iterator& operator++()
        {
            m_node = m_node->next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            m_node = m_node->next;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Node* m_node = nullptr;
    };

    PooledList() = default;
    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;
    ~PooledList() { Destroy(); }

    // Raises the standard out-of-memory exception and leaves the list as it
    // was when the node cannot be made.
    void PushBack(T value)
    {
        Node* node = new Node{std::move(value), m_tail, nullptr};
        m_hasNodes = 1;
        if (m_tail != nullptr)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        ++m_count;
    }

    void Clear() { ClearNodes(); }

    // The nodes are detached before any value is destroyed.
    void ClearNodes()
    {
        Node* node = m_hasNodes != 0 ? m_head : nullptr;
        m_head = nullptr;
        m_tail = nullptr;
        m_count = 0;
        m_hasNodes = 0;
        while (node != nullptr) {
            Node* next = node->next;
            delete node;
            node = next;
        }
    }

    void Destroy() { ClearNodes(); }

    std::uint32_t Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    Node* Head() const { return m_head; }
    Node* Tail() const { return m_tail; }
    Iterator begin() const { return Iterator(m_head); }
    Iterator end() const { return Iterator(); }

private:
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    std::uint32_t m_count = 0;
    std::uint16_t m_hasNodes = 0;
};
