/*
 * Bit-flag sets for control events and control states, combined with | and tested for overlap or
 * membership. Events fit in 32 bits and states in 8. Button keys its per-state tables by a state's
 * raw bits().
 */
#pragma once

#include <cstdint>

namespace velomi {

// What a control reports to its actions; combine with |.
enum class ControlEvent : std::uint32_t {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    PrimaryActionTriggered = 1u << 13,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
};

class ControlEvents {
public:
    constexpr ControlEvents() = default;
    // Implicit, so a single event passes where a set is expected, as in
    // sendActions(ControlEvent::TouchCancel).
    constexpr ControlEvents(ControlEvent event)
        : m_bits(std::uint32_t(event))
    {
    }
    [[nodiscard]] constexpr bool intersects(ControlEvents other) const
    {
        // True when any bit is shared, not all. Example: TouchDown|TouchDownRepeat intersects an
        // action registered for TouchDown alone.
        return (m_bits & other.m_bits) != 0;
    }
    [[nodiscard]] constexpr bool isEmpty() const { return m_bits == 0; }
    friend constexpr ControlEvents operator|(ControlEvents a, ControlEvents b)
    {
        ControlEvents out;
        out.m_bits = a.m_bits | b.m_bits;
        return out;
    }
    friend constexpr bool operator==(ControlEvents, ControlEvents) = default;

private:
    std::uint32_t m_bits = 0;
};

// Lets two enumerators combine without a cast; a third | then uses the ControlEvents overload.
constexpr ControlEvents operator|(ControlEvent a, ControlEvent b)
{
    return ControlEvents(a) | ControlEvents(b);
}

// A control's state; normal is the empty set. Combine with |.
enum class ControlStateFlag : std::uint8_t { Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };

class ControlState {
public:
    constexpr ControlState() = default;
    // Implicit, so a lone flag such as Disabled passes as a state or as a table key.
    constexpr ControlState(ControlStateFlag flag)
        : m_bits(std::uint8_t(flag))
    {
    }
    // Normal is zero bits, which is the key Button's lookup falls back to last.
    static constexpr ControlState normal() { return {}; }
    [[nodiscard]] constexpr bool contains(ControlStateFlag flag) const
    {
        return (m_bits & std::uint8_t(flag)) != 0;
    }
    // Example: bits 011 with Disabled (010) turned off give 001. Setting a bit that is already set
    // returns an equal value, which changeState() uses to stop early.
    [[nodiscard]] constexpr ControlState with(ControlStateFlag flag, bool on) const
    {
        ControlState out = *this;
        out.m_bits
            = on ? std::uint8_t(m_bits | std::uint8_t(flag)) : std::uint8_t(m_bits & ~std::uint8_t(flag));
        return out;
    }
    [[nodiscard]] constexpr bool isNormal() const { return m_bits == 0; }
    [[nodiscard]] constexpr std::uint8_t bits() const { return m_bits; }
    friend constexpr ControlState operator|(ControlState a, ControlState b)
    {
        ControlState out;
        out.m_bits = std::uint8_t(a.m_bits | b.m_bits);
        return out;
    }
    friend constexpr bool operator==(ControlState, ControlState) = default;

private:
    std::uint8_t m_bits = 0;
};

constexpr ControlState operator|(ControlStateFlag a, ControlStateFlag b)
{
    return ControlState(a) | ControlState(b);
}

} // namespace velomi
