<html><head><meta charset="gbk"><title> 示例会员的个人资料 - 示例社区</title></head><body>
<ul>
<li><em>声弈币</em>300</li>
<li><em>威望</em>100</li>
</ul>
</body></html>
