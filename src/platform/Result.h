/*
 * Carries success or a typed error as a return value; callers test ok() and then read the matching
 * side. Result holds both in one variant told apart by index, not by type, so T and E may even be
 * the same type. Status stores only an optional error, and a default-constructed one means
 * success.
 */
#pragma once

#include <optional>
#include <utility>
#include <variant>

// A value or a typed error. C++20 has no std::expected; this is the small subset we use.
template<typename T, typename E>
class Result
{
public:
    Result(const T &value) : m_data(std::in_place_index<0>, value) {}
    Result(T &&value) : m_data(std::in_place_index<0>, std::move(value)) {}
    static Result failure(E error) { return Result(std::in_place_index<1>, std::move(error)); }

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Throws std::bad_variant_access when an error is held.
    const T &value() const & { return std::get<0>(m_data); }
    T &value() & { return std::get<0>(m_data); }
    T &&value() && { return std::get<0>(std::move(m_data)); }
    const E &error() const { return std::get<1>(m_data); }

    const T *operator->() const { return &value(); }
    const T &operator*() const & { return value(); }

private:
    template<std::size_t I, typename V>
    Result(std::in_place_index_t<I> tag, V &&v) : m_data(tag, std::forward<V>(v))
    {}
    std::variant<T, E> m_data;
};

// Success without a value, or a typed error.
template<typename E>
class Status
{
public:
    Status() = default;
    static Status failure(E error)
    {
        Status s;
        s.m_error = std::move(error);
        return s;
    }
    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    // Call only when ok() is false: dereferencing the empty optional is undefined behaviour.
    const E &error() const { return *m_error; }

private:
    std::optional<E> m_error;
};
