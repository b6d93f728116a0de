#pragma once

#include <utility>

// Keeps a copy of a variable (a global, a singleton's field) for one scope
// and puts it back at the end, so that a test may change it freely and the
// next test still finds it as it was.
template <class T>
class ScopedValue {
public:
    explicit ScopedValue(T& variable) : m_variable(variable), m_saved(variable) {}
    ScopedValue(T& variable, T value) : ScopedValue(variable) { m_variable = std::move(value); }
    ~ScopedValue() { m_variable = m_saved; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_variable;
    T m_saved;
};
