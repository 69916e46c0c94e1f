#pragma once
// Registers the instantaneous-value output and the blocks that compute a
// channel's value from other values (arithmetic, dew point, filter,
// tendency, date values).
void RegisterCalcBlockCreators();
