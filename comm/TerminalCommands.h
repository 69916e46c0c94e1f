#pragma once
// What the terminal windows make of a command line apart from any window:
// the date entries of the command list, the web page an IP logger serves
// for a command, the page's time-out and the line breaks of received text.
#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>

// The built-in command list of the selected logger family.
QByteArrayList TerminalCommandList(bool korvoFamily);

// A list entry with a date placeholder, filled from `now`:
// "/..." becomes today at 00:00:00 and now ("cl/data/get/20240315000000/
// 20240315142501", put into the edit, sendNow false); "/.-6h." becomes the
// time that many hours ago (sent at once, sendNow true). An entry without
// a placeholder comes back unchanged with sendNow true.
QByteArray TerminalDateEntry(const QByteArray& entry, const QDateTime& now, bool& sendNow);

// The page request an IP logger answers for a command line ("CL/TIME/GET"
// gives "getdatetime.html"); empty for a line that is no "cl/" command.
// A memory dump line other than "cl/md/..." and "cl/mdf/..." has no page:
// the result is empty and `noPage` is set.
QByteArray TerminalPageRequest(const QByteArray& line, bool chunked, bool* noPage = nullptr);

// The time-out of a page request in seconds.
int TerminalHttpTimeout(const QByteArray& request, bool https);

// Received bytes made ready for the memo: a CR without LF gets one; a CR at
// the very end is held back (crOwed) and put in front of the next bytes, or
// given out as CR LF when nothing more comes (empty bytes).
QByteArray TerminalReceiveText(const QByteArray& bytes, bool& crOwed);

// The file name extension of a picture of the given content type: the
// image type when it is one of jpg, jpeg, png, gif and bmp, else "jpg".
QByteArray TerminalPictureExtension(const QByteArray& contentType);
