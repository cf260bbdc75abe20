#pragma once

#include <QtEndian>

#include <cstdint>
#include <vector>

namespace velisto {

/// A view of one table in a FlatBuffer. Fields are named by their position in the schema.
/// It checks no bounds, so it is only for bytes that are built into the program.
class FlatTable {
public:
    static FlatTable root(const unsigned char* buffer) { return FlatTable(follow(buffer)); }

    /// A field that is left out holds 0.
    template <typename Number>
    Number number(int field) const
    {
        const unsigned char* value = find(field);
        return value ? qFromLittleEndian<Number>(value) : Number{};
    }

    FlatTable table(int field) const { return FlatTable(follow(find(field))); }

    int count(int vectorField) const { return qFromLittleEndian<int32_t>(follow(find(vectorField))); }

    FlatTable element(int vectorField, int index) const
    {
        return FlatTable(follow(elements(vectorField) + index * sizeof(uint32_t)));
    }

    std::vector<int> integers(int vectorField) const
    {
        std::vector<int> values(count(vectorField));
        qFromLittleEndian<int32_t>(elements(vectorField), std::ssize(values), values.data());
        return values;
    }

    const unsigned char* elements(int vectorField) const { return follow(find(vectorField)) + sizeof(uint32_t); }

private:
    explicit FlatTable(const unsigned char* table)
        : m_table(table)
    {}

    static const unsigned char* follow(const unsigned char* offset)
    {
        return offset + qFromLittleEndian<uint32_t>(offset);
    }

    /// A table points back to its directory: the directory's size, the table's size, then the offset of each field.
    const unsigned char* find(int field) const
    {
        const unsigned char* directory = m_table - qFromLittleEndian<int32_t>(m_table);
        const size_t entry = (2 + field) * sizeof(uint16_t);
        if (entry >= qFromLittleEndian<uint16_t>(directory))
            return nullptr;
        const auto offset = qFromLittleEndian<uint16_t>(directory + entry);
        return offset == 0 ? nullptr : m_table + offset;
    }

    const unsigned char* m_table;
};

} // namespace velisto
