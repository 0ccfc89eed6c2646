/*
 * Writes each box's text as one line in the local encoding, counts it, and answers with the
 * default button.
 */
#include "platform/Messages.h"

#include <cstdio>

MessageButton StreamMessages::show(MessageKind, const QString& text, const QList<MessageButton>&,
                                   MessageButton defaultButton) {
    ++count_;
    const QByteArray line = text.toLocal8Bit();
    std::fwrite(line.constData(), 1, line.size(), stream_);
    std::fputc('\n', stream_);
    std::fflush(stream_);
    return defaultButton;
}
