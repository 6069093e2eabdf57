#pragma once

namespace rb {

class Audio;
class SettingsStore;

/// The first-run initialisation: when "First" reads 0, writes the first-run values in their
/// fixed order (Language, First, Music, Mute, Sensitivity, MaxPlayerHP, MaxPlayerStamina) and
/// sets the listener volume to the first-run music volume. True when it wrote them; false, with
/// nothing touched, on a store that was initialised before. The menu runs it at its start; a
/// level started directly from the command line runs it too, so its player gets real maxima.
bool InitialiseFirstRun(SettingsStore& store, Audio& audio);

}  // namespace rb
