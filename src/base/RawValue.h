#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velisto {

/// An enumeration that is stored as text. It lists the texts of its cases, in their order, beside itself:
///
///     enum class PrompterMode { lesen, frei };
///     constexpr auto rawValues(PrompterMode) { return std::array{"lesen", "frei"}; }
template <typename Enum>
concept RawRepresentable = std::is_enum_v<Enum> && requires(Enum value)
{
    rawValues(value);
};

template <RawRepresentable Enum>
QString rawValue(Enum value)
{
    return rawValues(value).at(static_cast<size_t>(value));
}

template <RawRepresentable Enum>
QList<Enum> allCases()
{
    QList<Enum> cases;
    for (size_t i = 0; i < rawValues(Enum{}).size(); ++i)
        cases.append(static_cast<Enum>(i));
    return cases;
}

template <RawRepresentable Enum>
std::optional<Enum> fromRawValue(const QString& text)
{
    for (const Enum value : allCases<Enum>()) {
        if (rawValue(value) == text)
            return value;
    }
    return std::nullopt;
}

} // namespace velisto
