#pragma once

#include "ai/AIProvider.h"
#include "ai/TextChange.h"

#include <QStringList>

#include <optional>

namespace velisto {

/// One run of the Lektorat: for each section what the model proposes and what the user has decided.
struct LektoratSession {
    enum class Source { script, takes };
    enum class Decision { offen, uebernommen, verworfen };

    struct Item {
        LektoratInput input;
        std::optional<QString> vorschlag{};
        QString begruendung{};
        std::optional<QString> eigenerText{};
        Decision decision = Decision::offen;
        std::optional<QString> fehler{}; ///< Why its batch failed.

        bool operator==(const Item&) const = default;

        /// The user's own text, even an empty one, before the model's.
        const std::optional<QString>& proposal() const { return eigenerText ? eigenerText : vorschlag; }
        const QString& currentText() const { return proposal() ? *proposal() : input.text; }
    };

    LektoratSession(Source from, const QList<LektoratInput>& inputs, double charactersPerSecond);

    Source source;
    double cps;
    QList<Item> items;
    qsizetype done = 0; ///< Sections whose batch has come back.
    qsizetype total = 0;

    // Who does the work, whatever the settings say later.
    AIProvider provider = AIProvider::ollama;
    QString modelName;

    bool operator==(const LektoratSession&) const = default;

    static QList<LektoratInput> inputs(const Script& script);
    /// Named "t01", "t02" and so on.
    static QList<LektoratInput> inputs(const TakeBook& book);

    /// How many characters the item at `index` has time for.
    int budget(qsizetype index) const;

    /// What writing back would change.
    QList<TextChange> accepted() const;

    // These name items by the id of their input, and ignore an id that they do not know.

    void fill(const Suggestions& suggestions);
    /// Spares the items that have a proposal.
    void fail(const QStringList& ids, const QString& message);
    /// Only an item with a proposal can be accepted.
    void accept(const QString& id);
    void reject(const QString& id);
    /// Gives the item the user's own text and accepts it.
    void edit(const QString& id, const QString& text);
    /// Leaves rejected items alone.
    void acceptAll();

private:
    Item* find(const QString& id);
};

/// The way back from one run that was written.
struct LektoratUndo {
    LektoratSession::Source source = LektoratSession::Source::script;
    QList<TextChange> changes;

    bool operator==(const LektoratUndo&) const = default;
};

} // namespace velisto
