// A cursor over the cells of a table: each read hands out one cell and moves on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KLOFramework::Config {

class IConfigReader {
public:
    virtual ~IConfigReader() = default;

    virtual bool HasNext() const = 0;
    virtual int32_t ReadInt() = 0;
    virtual int64_t ReadLong() = 0;
    virtual float ReadFloat() = 0;
    virtual double ReadDouble() = 0;
    virtual std::string ReadString() = 0;
    virtual std::vector<int32_t> ReadIntArr() = 0;
    virtual std::vector<float> ReadFloatArr() = 0;
    virtual std::vector<double> ReadDoubleArr() = 0;
    virtual std::vector<int64_t> ReadLongArr() = 0;
    virtual std::vector<std::string> ReadStringArr() = 0;
};

}  // namespace KLOFramework::Config
