#include "model/PrompterModel.h"

namespace velisto {

void PrompterModel::editLektorat(const std::function<void(LektoratSession&)>& change)
{
    lektorat.edit([&](std::optional<LektoratSession>& session) {
        if (session)
            change(*session);
    });
}

void PrompterModel::cancelLektorat()
{
    m_lektoratTask.cancel();
    lektoratRunning = false;
}

void PrompterModel::closeLektorat()
{
    cancelLektorat();
    lektorat = std::nullopt;
    lektoratError = {};
}

void PrompterModel::forgetLektorat()
{
    closeLektorat();
    lektoratUndo = {};
}

} // namespace velisto
