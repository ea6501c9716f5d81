/*
 * Each constructor gives the new handle its own shared data, so separate handles start as distinct
 * variables.
 */
#include "platform/layout/Variable.h"

namespace velomi {

Variable::Variable()
    : m_data(std::make_shared<Data>())
{
}

Variable::Variable(const QString& name)
    : m_data(std::make_shared<Data>())
{
    m_data->name = name;
}

} // namespace velomi
