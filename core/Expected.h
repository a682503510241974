#pragma once
// The one shape of "a value, or the reason there is none" across the program: a value of type T, or a
// failure carrying an E, a typed reason that the windows put into words. Expected<void, E> carries only
// the failure. A small stand-in for C++23's std::expected (which clang 14 cannot use with libstdc++ 12).
#include <utility>
#include <variant>

namespace harmona {

template <typename E>
struct Failure {
    E error;
};

template <typename E>
Failure<std::decay_t<E>> failure(E&& error)
{
    return {std::forward<E>(error)};
}

template <typename T, typename E>
class [[nodiscard]] Expected {
public:
    Expected(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    template <typename F>
    Expected(Failure<F> f) : m_state(std::in_place_index<1>, E(std::move(f.error)))
    {
    }

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() { return std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

template <typename E>
class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;
    template <typename F>
    Expected(Failure<F> f) : m_failed(true), m_error(std::move(f.error))
    {
    }

    bool has_value() const { return !m_failed; }
    explicit operator bool() const { return has_value(); }
    const E& error() const { return m_error; }

private:
    bool m_failed = false;
    E m_error{};
};

}  // namespace harmona
