/*
 * Process-wide request slots: each accessor returns one function-local static InboxValue, and
 * set() emits changed only on a real change.
 */
#include "inbox.h"

namespace tovira {

void InboxValue::set(const QVariant& value) {
    if (value.isNull() && m_value.isNull())
        return;
    // Equal values that differ in nullness still count as a change.
    if (value == m_value && value.isNull() == m_value.isNull())
        return;
    m_value = value;
    Q_EMIT changed();
}

namespace inbox {

InboxValue& sharedText() {
    static InboxValue value;
    return value;
}

InboxValue& tabRequest() {
    static InboxValue value;
    return value;
}

InboxValue& dictTagRequest() {
    static InboxValue value;
    return value;
}

} // namespace inbox

} // namespace tovira
