#include "app/DataServices.h"

void ResetDataServices()
{
}
