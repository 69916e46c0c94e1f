#include "app/DataServices.h"

void ResetDataServices()
{
    ResetDataSettingsState();
}

// ---- Values of the data-management windows kept with the settings ----

int CnfDBSortIdx = 0;
bool CnfDBSortDesc = false;
bool ZMLKomTransmitINFO = false;
bool ZMLKomDataFormat = false;
QString DataReadStorageExportPath;
QString DataReadFendralExportPath;
QString PrintTextPath;
QString PrintXMLPath;
int ExportExcelTimeCol = 0;
int ExportExcelMultiCol = 0;
QString ExportPathCSV;
QString ExportPathZAVQYS;
QString ExportPathSOLVYN3;
int ExportCSVFieldSep = 1;
int ExportCSVDecimalSep = 0;
QByteArray ExportCSVDateFormat = "YYYY.MM.DD";
QByteArray ExportCSVTimeFormat = "hh:nn:ss";
int ExportQYSasLogger = 0;
TKonfigDBMigrator* KonfigDBMigrator = nullptr;
bool DatabaseDriverInstalled = false;

void SetExportDefaults(const QString& progDir)
{
    ExportCSVFieldSep = 1;
    ExportCSVDateFormat = "YYYY.MM.DD";
    ExportCSVTimeFormat = "hh:nn:ss";
    ExportQYSasLogger = 0;
    ExportExcelTimeCol = 0;
    ExportExcelMultiCol = 0;
    ExportPathCSV = ExportPathZAVQYS = ExportPathSOLVYN3 = progDir + QStringLiteral("Export/");
}

void ResetDataSettingsState()
{
    CnfDBSortIdx = 0;
    CnfDBSortDesc = false;
    ZMLKomTransmitINFO = false;
    ZMLKomDataFormat = false;
    DataReadStorageExportPath.clear();
    DataReadFendralExportPath.clear();
    PrintTextPath.clear();
    PrintXMLPath.clear();
    SetExportDefaults(QString());
    ExportPathCSV.clear();
    ExportPathZAVQYS.clear();
    ExportPathSOLVYN3.clear();
    ExportCSVDecimalSep = 0;
    KonfigDBMigrator = nullptr;
    DatabaseDriverInstalled = false;
}
