#include "products/productinfo/productinfosettings.h"
#include "tests/support/dbdll/dbtest.h"

namespace {

using ProductInfoSettings = DbTest;

TEST_F(ProductInfoSettings, timeOutsAndSizeLimitComeFromTheSettingsWithBoundedDefaults)
{
    EXPECT_EQ(productInfoOptions().connectTimeoutMs, 10000);
    EXPECT_EQ(productInfoOptions().totalTimeoutMs, 30000);
    EXPECT_EQ(productInfoOptions().maxBodyBytes, 32 * 1024 * 1024);

    tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                            "('DATOS', 'WS_PRODUCTINFO_CONNECT_TIMEOUT', ' 3 '), "
                            "('DATOS', 'WS_PRODUCTINFO_TIMEOUT', '0'), "
                            "('DATOS', 'WS_PRODUCTINFO_MAX_MB', '2')"));
    EXPECT_EQ(productInfoOptions().connectTimeoutMs, 3000);
    EXPECT_EQ(productInfoOptions().totalTimeoutMs, 30000);
    EXPECT_EQ(productInfoOptions().maxBodyBytes, 2 * 1024 * 1024);
}

} // namespace
