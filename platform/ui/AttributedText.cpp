/*
 * Builds text as a list of runs. append() merges new text into the last run when the attributes
 * are equal, so no run is empty and no two neighbouring runs share attributes.
 */
#include "platform/ui/AttributedText.h"

namespace velomi {

AttributedText::AttributedText(const QString& text, const TextAttributes& attributes)
{
    append(text, attributes);
}

void AttributedText::append(const QString& text, const TextAttributes& attributes)
{
    // Empty text adds no run, so text built only from empty strings still reports isEmpty().
    if (text.isEmpty())
        return;
    if (!m_runs.empty() && m_runs.back().attributes == attributes)
        m_runs.back().text += text;
    else
        m_runs.push_back({ text, attributes });
}

QString AttributedText::string() const
{
    QString out;
    for (const auto& run : m_runs)
        out += run.text;
    return out;
}

bool AttributedText::isEmpty() const
{
    return m_runs.empty();
}

std::optional<double> AttributedText::lineSpacing() const
{
    // The first run that sets a spacing wins, even if later runs set another value. If no run sets
    // one, the result is nullopt.
    for (const auto& run : m_runs)
        if (run.attributes.lineSpacing)
            return run.attributes.lineSpacing;
    return std::nullopt;
}

} // namespace velomi
