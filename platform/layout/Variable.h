#pragma once

#include <QString>
#include <memory>

namespace velomi {

// A cheap handle to one unknown of a Solver. Copies share the same variable; a
// default-constructed handle is a fresh, unnamed variable.
class Variable {
public:
    Variable();
    explicit Variable(const QString& name);

    const QString& name() const { return m_data->name; }
    void setName(const QString& name) { m_data->name = name; }

    // The value the solver last wrote with Solver::updateVariables().
    double value() const { return m_data->value; }
    void setValue(double value) { m_data->value = value; }

    bool isSameAs(const Variable& other) const { return m_data == other.m_data; }
    const void* identity() const { return m_data.get(); }

private:
    struct Data {
        QString name;
        double value = 0.0;
    };
    std::shared_ptr<Data> m_data;
};

} // namespace velomi
