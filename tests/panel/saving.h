// The fixture of the save's suites, and what they check of the configuration and the buffer after
// a save.
#pragma once

#include "panel/q9RegBuf.h"
#include "plant.h"

namespace plant {

class SaveTest : public Test {
 protected:
  void Load() { ASSERT_EQ(buffer.WQSP_RegistryRead(), 0); }
  // The plant's configuration alone, loaded
  void Fresh() {
    reg::Erase(kKeyLogNames);
    reg::Erase(kKeyLogDevices);
    PutConfiguration();
    Load();
  }
  LONG Save() { return buffer.RegistryWrite(failed); }

  CRegBuffer buffer;
  CString failed;
};

// Every access point of the configuration leads to a set that exists, or to none.
inline void ExpectEveryAccessPointOnASetOrNone() {
  for (const CString& logName : reg::SubKeysOf(kKeyLogNames)) {
    const CString logDevice = reg::Get(Point(logName), kValueLogDevice).value_or("");
    EXPECT_TRUE(logDevice.IsEmpty() || reg::Exists(Set(logDevice)))
        << logName.c_str() << " on the missing " << logDevice.c_str();
  }
}

// The buffer holds as stored exactly the objects that the configuration holds as its own. A name
// that the configuration held at the load may still be that object's while the buffer's object of
// that name is a new one: only a new name tells both ways.
inline void ExpectTheBufferToKnowWhatIsStored(const CRegBuffer& buffer) {
  const auto wasLoaded = [](const CString& name) {
    return IsOneOf(name, {"Card", "Card2", "Modem", "Q9ONLINE", "MONITOR"});
  };
  for (const CString& logDevice : buffer.LogDevices()) {
    if (buffer.IsUnsavedCopy(logDevice) && wasLoaded(logDevice)) continue;
    EXPECT_EQ(buffer.IsUnsavedCopy(logDevice), !reg::Exists(Set(logDevice))) << logDevice.c_str();
  }
  for (const CString& logName : buffer.LogNames()) {
    if (buffer.IsUnsavedLogName(logName) && wasLoaded(logName)) continue;
    EXPECT_EQ(buffer.IsUnsavedLogName(logName), !reg::Exists(Point(logName))) << logName.c_str();
  }
}

}  // namespace plant
