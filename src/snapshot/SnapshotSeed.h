#pragma once

#include "ai/LektoratSession.h"
#include "base/RawValue.h"
#include "model/FassungModel.h"
#include "recording/TakeBook.h"

namespace velisto {

class PrompterModel;

namespace Snapshot {

/// The states in which the main window is photographed, in the order of the run.
enum class Page {
    leer,
    einrichten,
    einrichtenVideo,
    lesen,
    lesenVideo,
    lesenKopfbild,
    editorVideo,
    fehlerMikrofon,
    aufnahmeBereit,
    aufnahmeLaeuft,
    aufnahmePausiert,
    takes,
    takesLeer,
    lesenTakes,
    lektorat,
    abhoeren,
};

constexpr auto rawValues(Page)
{
    return std::array{
        "leer",         "einrichten",      "einrichten-video", "lesen",           "lesen-video",       "lesen-kopfbild",
        "editor-video", "fehler-mikrofon", "aufnahme-bereit",  "aufnahme-laeuft", "aufnahme-pausiert", "takes",
        "takes-leer",   "lesen-takes",     "lektorat",         "abhoeren"};
}

} // namespace Snapshot

/// The built-in sample data (SampleData.cpp), and the staging of a page with it (Staging.cpp).
namespace SnapshotSeed {

Script segments();
TakeBook takes();
LektoratSession lektorat();
QList<FassungModel::Row> fassungRows(const PrompterModel& model);

/// Only sets the model's state, and only in the screenshot mode, in which that touches no file and no device.
void apply(Snapshot::Page page, PrompterModel& model);

} // namespace SnapshotSeed

} // namespace velisto
