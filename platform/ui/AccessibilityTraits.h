/*
 * Gives each trait its own bit and combines traits into a 32-bit mask held by a value type. with()
 * and | return new values, and every member is constexpr, so trait sets can be built at compile
 * time.
 */
#pragma once

#include <cstdint>

namespace velomi {

// What an accessibility element is and what state it is in; combine with |.
enum class AccessibilityTrait : std::uint32_t {
    None = 0,
    Button = 1u << 0,
    Link = 1u << 1,
    Image = 1u << 2,
    Selected = 1u << 3,
    StaticText = 1u << 4,
    Header = 1u << 5,
    NotEnabled = 1u << 6,
    Adjustable = 1u << 7,
    SearchField = 1u << 8,
    UpdatesFrequently = 1u << 9,
    // A container whose buttons switch between the app's sections (its buttons are tabs).
    TabBar = 1u << 10,
};

class AccessibilityTraits {
public:
    constexpr AccessibilityTraits() = default;
    constexpr AccessibilityTraits(AccessibilityTrait trait)
        : m_bits(std::uint32_t(trait))
    {
    }

    [[nodiscard]] constexpr bool contains(AccessibilityTrait trait) const
    {
        // True only when every bit of the trait is set; with None the masked value is zero, so it
        // is true for any set.
        return (m_bits & std::uint32_t(trait)) == std::uint32_t(trait);
    }
    [[nodiscard]] constexpr AccessibilityTraits with(AccessibilityTrait trait, bool on = true) const
    {
        AccessibilityTraits out = *this;
        // When on is false the bits are cleared instead, e.g. Button|Selected with(Selected,
        // false) leaves only Button.
        out.m_bits = on ? (m_bits | std::uint32_t(trait)) : (m_bits & ~std::uint32_t(trait));
        return out;
    }
    [[nodiscard]] constexpr bool isEmpty() const { return m_bits == 0; }

    friend constexpr AccessibilityTraits operator|(AccessibilityTraits a, AccessibilityTraits b)
    {
        AccessibilityTraits out;
        out.m_bits = a.m_bits | b.m_bits;
        return out;
    }
    friend constexpr bool operator==(AccessibilityTraits, AccessibilityTraits) = default;

private:
    std::uint32_t m_bits = 0;
};

// Lets two bare flags combine directly, as Button | Selected, without wrapping either first.
constexpr AccessibilityTraits operator|(AccessibilityTrait a, AccessibilityTrait b)
{
    return AccessibilityTraits(a) | AccessibilityTraits(b);
}

} // namespace velomi
