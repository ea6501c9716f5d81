#pragma once

#include "platform/ui/TextField.h"

namespace velomi {

// A text field whose text and editing rectangles keep a padding at each end: the leading one on
// the leading side (the right in a right-to-left layout). The placeholder is not padded.
class FormTextField : public TextField {
public:
    static std::shared_ptr<FormTextField> create();

    [[nodiscard]] double paddingLeading() const { return m_paddingLeading; }
    void setPaddingLeading(double padding);
    [[nodiscard]] double paddingTrailing() const { return m_paddingTrailing; }
    void setPaddingTrailing(double padding);

    [[nodiscard]] Rect textRect(const Rect& bounds) const override;
    [[nodiscard]] Rect editingRect(const Rect& bounds) const override;

    // The padded rectangle for `bounds`: x moves by the padding of the left end, the width loses both.
    [[nodiscard]] static Rect paddedRect(
        const Rect& bounds, double leading, double trailing, LayoutDirection direction);

protected:
    FormTextField();

private:
    double m_paddingLeading = 0;
    double m_paddingTrailing = 0;
};

} // namespace velomi
