/*
 * Maps each channel glyph to its path data and paint mode in the 24-unit viewBox. Every path is a
 * string literal, so the returned views stay valid for the life of the program.
 */
#include "kit/ChannelGlyph.h"

namespace velomi {

namespace {

// The bubble of the Business glyph, an inner ring wound the other way (so the fill leaves it
// open) and a handset inside it.
constexpr QStringView kWhatsappPath
    = u"M12 2a10 10 0 00-8.6 15l-1.3 4.8 4.9-1.3A10 10 0 1012 2z"
      u"M12 3.8a8.2 8.2 0 1 1 0 16.4a8.2 8.2 0 1 1 0-16.4z"
      u"M8.9 7.1C8.6 7.1 8.1 7.2 7.8 7.6C7.4 8 7 8.7 7 9.9C7 11.1 7.9 12.3 8 12.5"
      u"C8.2 12.7 9.7 15 12 16C14.2 16.9 14.7 16.8 15.2 16.7C15.9 16.6 16.6 16 16.8 15.4"
      u"C17 14.8 17 14.3 16.9 14.1C16.8 14 16.6 13.9 16.3 13.8C16 13.6 14.8 13 14.5 12.9"
      u"C14.3 12.8 14.1 12.8 13.9 13C13.7 13.3 13.3 13.8 13.2 13.9C13.1 14.1 12.9 14.1 12.7 14"
      u"C12.4 13.8 11.6 13.6 10.6 12.7C9.9 12 9.4 11.2 9.2 11C9.1 10.8 9.2 10.6 9.3 10.5"
      u"C9.4 10.4 9.6 10.1 9.7 10C9.9 9.8 9.9 9.7 10 9.5C10.1 9.3 10.1 9.1 10 9"
      u"C9.9 8.8 9.5 7.7 9.3 7.3C9.2 7.1 9 7.1 8.9 7.1z";

// Stroke width in viewBox units, shared by the two outlined glyphs, chat and sms.
constexpr double kOutlineWidth = 1.8;

} // namespace

ChannelGlyphDrawing channelGlyphDrawing(ChannelGlyph glyph)
{
    switch (glyph) {
    case ChannelGlyph::whatsapp:
        return { kWhatsappPath, VectorIconMode::fill() };
    case ChannelGlyph::chat:
        return { u"M7 4H17a3 3 0 013 3v6a3 3 0 01-3 3H10l-3 4V16a3 3 0 01-3-3V7a3 3 0 013-3z",
            VectorIconMode::stroke(kOutlineWidth) };
    case ChannelGlyph::whatsappBusiness:
        // Uses only the first subpath of kWhatsappPath, filled, and sets showsLetterB so the tile
        // draws a letter over it.
        return { u"M12 2a10 10 0 00-8.6 15l-1.3 4.8 4.9-1.3A10 10 0 1012 2z", VectorIconMode::fill(), true };
    case ChannelGlyph::sms:
        return { u"M4 5h16a1 1 0 011 1v9a1 1 0 01-1 1H9l-4 3v-3H4a1 1 0 01-1-1V6a1 1 0 011-1z",
            VectorIconMode::stroke(kOutlineWidth) };
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer; it
    // falls back to the whatsapp drawing.
    return { kWhatsappPath, VectorIconMode::fill() };
}

} // namespace velomi
