#pragma once

#include <QString>

#include <memory>

namespace velisto {

/// Holds a folder for one program at a time. The kernel lets go of it when the program ends, also when it is killed,
/// so nothing is left behind that would keep the folder locked. The folder itself is locked, not a file in it: that
/// also works where the folder cannot be written, and the lock moves with the folder when it is renamed. Within the
/// program a folder can be held more than once; it is let go when the last of them goes. Main thread only.
class FolderLock {
public:
    enum class Outcome {
        held,     ///< This program holds the folder now.
        taken,    ///< Another run of this program holds it.
        blocked,  ///< Some other program holds it, or one that cannot be told; `holder` names it when it is known.
        unlocked, ///< The folder cannot be opened, or its disk knows no locks; it is used without one.
    };

    FolderLock() = default;

    static FolderLock take(const QString& folder);

    Outcome outcome() const { return m_outcome; }
    /// The name of the program that holds the folder, as the system shows it; empty when it is not known.
    QString holder() const { return m_holder; }

private:
    struct Held;

    FolderLock(std::shared_ptr<Held> held, Outcome outcome, QString holder = {});

    std::shared_ptr<Held> m_held;
    Outcome m_outcome = Outcome::unlocked;
    QString m_holder;
};

} // namespace velisto
