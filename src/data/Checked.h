// A value, or the reason it could not be had: what the format readers return for input that
// is not what they expect. The reason is one or two sentences a user understands. Failures of
// the system (a file that cannot be read) are exceptions instead.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace morvane {

template <class T> class Checked
{
public:
    Checked(T value) : m_value(std::move(value)) {}

    static Checked refused(std::string reason)
    {
        Checked result;
        result.m_reason = std::move(reason);
        return result;
    }

    explicit operator bool() const { return m_value.has_value(); }

    // The value; asking a refused result for it throws std::logic_error.
    const T& value() const
    {
        if (!m_value) {
            throw std::logic_error("no value: " + m_reason);
        }
        return *m_value;
    }
    const T& operator*() const { return value(); }
    // The value moved out of a result that is no longer needed.
    T take() &&
    {
        value();
        return std::move(*m_value);
    }
    const T* operator->() const { return &value(); }

    // Empty when there is a value.
    const std::string& reason() const { return m_reason; }

private:
    Checked() = default;

    std::optional<T> m_value;
    std::string m_reason;
};

} // namespace morvane
