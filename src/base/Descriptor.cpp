/*
 * Closes an owned descriptor; a moved-from or released one holds -1 and is skipped.
 */
#include "base/Descriptor.h"

#include <unistd.h>

namespace velisto {

Descriptor::~Descriptor()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace velisto
