#pragma once
// Lists kept in one string value ("comma text"): the items joined with commas; an item
// holding a blank (any character up to the space), a comma or a double quote is written
// in double quotes with inner quotes doubled. Reading splits at commas and at blanks
// outside quotes, so an unquoted item never holds a blank.
#include <QString>
#include <QStringList>

namespace settings {

QString ToCommaText(const QStringList& items);
QStringList FromCommaText(const QString& text);

}  // namespace settings
