#pragma once
// Stands in for the print dialog of the raw-data windows: confirmed, it
// prints into the PDF file PrintCaptureFile; with no file set it is cancelled.
#include <QPrinter>
#include <QString>

inline QString PrintCaptureFile;

inline bool PrintCaptureDialog(QPrinter& printer, QWidget*)
{
    if (PrintCaptureFile.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PrintCaptureFile);
    return true;
}
